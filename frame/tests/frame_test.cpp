// The exports of the shared frame, through small plug-ins built from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/HostAccess.h"
#include "host/testing/Harness.h"

namespace {

using host::Json;
using host::Plugin;
using host::printframe::TnrwReport;

// These are the probe libraries: one registers TFrameProbe, one registers nothing, and one carries
// a class record with the next interface version.
const std::string kRegistered = std::string(NRW_PROBE_DIR) + "/libFrameProbeRegistered.so";
const std::string kUnregistered = std::string(NRW_PROBE_DIR) + "/libFrameProbeUnregistered.so";
const std::string kOtherVersion = std::string(NRW_PROBE_DIR) + "/libFrameProbeOtherVersion.so";

// Only host::rtl::Exception is caught here, and any other exception propagates. When nothing is
// raised, "(nothing raised)" is returned, so a failed expectation shows that case plainly.
std::string MessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const host::rtl::Exception& e) {
    return e.Message();
  }
  return "(nothing raised)";
}

// NullSink discards everything the report emits. The report is never run by the fixture itself and
// only lends its handle and parameters.
class FrameTest : public host::testing::HostTest {
protected:
  host::NullSink sink;
  host::RunContext context{sink};
  host::ReportDefinition definition;
  TnrwReport report{context, definition};
};

// The cases are zero; -1, shown as FFFFFFFF because the message prints the handle as an unsigned
// 32-bit hex; a number that is not in the registry; and the handle of a live client dataset, which
// resolves but fails the cast to a report.
TEST_F(FrameTest, RejectsWhatIsNoReportWithTheArgumentInHex) {
  const Plugin plugin(kRegistered);
  host::uicore::TnClientDataSet foreign;
  const std::int32_t foreignRef = host::rtl::ObjectRef(foreign);
  struct Case {
    std::int32_t argument;
    std::string hex;
  } cases[] = {{0, "00000000"},
               {-1, "FFFFFFFF"},
               {0x12AB40, "0012AB40"},
               {foreignRef, host::rtl::IntToHex(static_cast<std::uint32_t>(foreignRef), 8)}};
  for (const auto& c : cases) {
    EXPECT_EQ(MessageOf([&] { plugin.Imprimir(c.argument); }), "Erro: Endereço: " + c.hex + " nao é de relatório.")
        << c.argument;
  }
}

TEST_F(FrameTest, RejectsTheHandleOfAReportThatNoLongerExists) {
  const Plugin plugin(kRegistered);
  std::int32_t stale = 0;
  {
    TnrwReport gone(context, definition);
    // The report is destroyed at the end of this block, so its handle no longer resolves.
    stale = host::rtl::ObjectRef(gone);
  }
  EXPECT_EQ(MessageOf([&] { plugin.Imprimir(stale); }),
            "Erro: Endereço: " + host::rtl::IntToHex(static_cast<std::uint32_t>(stale), 8) + " nao é de relatório.");
}

TEST_F(FrameTest, WithoutARegisteredClassTheAddressCheckComesFirst) {
  const Plugin plugin(kUnregistered);
  EXPECT_EQ(plugin.ClassDll(), nullptr);
  // A live report passes the handle check and then fails on the empty class. Handle 0 fails the
  // handle check even though there is no class.
  EXPECT_EQ(MessageOf([&] { plugin.Imprimir(host::rtl::ObjectRef(report)); }), "FClassDll está nil.");
  EXPECT_EQ(MessageOf([&] { plugin.Imprimir(0); }), "Erro: Endereço: 00000000 nao é de relatório.");
}

TEST_F(FrameTest, ClassDllAnswersTheSameClassEveryCall) {
  const Plugin plugin(kRegistered);
  const auto* first = plugin.ClassDll();
  ASSERT_NE(first, nullptr);
  // ClassDll returns the stored FClassDll, so repeated calls give the same pointer.
  EXPECT_STREQ(first->ClassName(), "TFrameProbe");
  EXPECT_EQ(plugin.ClassDll(), first);
}

TEST_F(FrameTest, TheHostLoadsOnlyAPlugInOfItsOwnInterfaceVersion) {
  const Plugin plugin(kRegistered);
  EXPECT_EQ(plugin.ClassDll()->InterfaceVersion, host::printframe::kInterfaceVersion);
  const auto version = host::printframe::kInterfaceVersion;
  // The error is raised while the library is being loaded, by the Plugin constructor, before any
  // export is called. The message names both versions, here version + 1 and version.
  EXPECT_EQ(MessageOf([] { const Plugin other(kOtherVersion); }),
            "A biblioteca " + kOtherVersion + " foi compilada para a versão " + std::to_string(version + 1) +
                " da interface de relatórios; este programa usa a versão " + std::to_string(version) +
                ". Compile o relatório novamente.");
}

TEST_F(FrameTest, TheInstanceIsFreedBeforeAnExceptionOfTheRunReachesTheHost) {
  const Plugin plugin(kRegistered);
  // acao=falhar makes ImprimirInterno raise. By the time the catch runs, the unique_ptr in
  // Imprimir has already freed the instance, so destruido is 1.
  host::HostAccess::SetInput(report.GetParams().Param("acao"), "falhar");
  try {
    plugin.Imprimir(host::rtl::ObjectRef(report));
    FAIL() << "the run should raise";
  } catch (const host::rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "falhou na impressão");
    EXPECT_EQ(report.GetParams().GetValues("destruido"), "1");
  }
}

TEST_F(FrameTest, AConstructorThatRaisesLeavesNothingBehind) {
  const Plugin plugin(kRegistered);
  // The constructor raises before the object is complete, so its destructor never runs and
  // destruido stays empty.
  host::HostAccess::SetInput(report.GetParams().Param("acao"), "falharNaCriacao");
  EXPECT_EQ(MessageOf([&] { plugin.Imprimir(host::rtl::ObjectRef(report)); }), "construtor falhou");
  EXPECT_EQ(report.GetParams().GetValues("destruido"), "");
}

TEST_F(FrameTest, ARunPrintsThroughTheHostAndLeavesNothingAlive) {
  const auto run = Run(kRegistered);
  EXPECT_FALSE(run.outcome.raised);
  EXPECT_EQ(run.record["class"], "TFrameProbe");
  EXPECT_EQ(run.record["version"], "[versao: 0.0.0.1]");
  // The probe prints exactly one section 8, with RTexto set to impresso. An empty "leaks" means no
  // host object outlived the run.
  const auto sections = run.Sections(8);
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(run.Var(sections[0], "RTexto"), "impresso");
  EXPECT_TRUE(run.record["leaks"].empty());
}

// Whatever the plug-in raises, from its version text on, the record is complete: the failure in it, the run ended.
TEST_F(FrameTest, AFailureOfThePlugInEndsTheRecordAsARaisedRun) {
  struct Case {
    const char* acao;
    const char* versao;
    const char* message;
  } cases[] = {{"falharSemClasse", "", "Exceção desconhecida."}, {"", "falhar", "versão falhou"}};
  for (const auto& c : cases) {
    const auto run =
        Run(kRegistered, {{"acao", c.acao}}, [&](host::RunRequest& r) { r.definition.settings["versao"] = c.versao; });
    EXPECT_TRUE(run.outcome.raised) << c.message;
    EXPECT_EQ(run.outcome.exceptionMessage, c.message);
    EXPECT_EQ(run.record["exception"]["message"], c.message);
    EXPECT_TRUE(run.record["leaks"].empty());
    EXPECT_TRUE(run.Sections(8).empty());
  }
}

// The runner end to end: both output forms, and the exit code of a run that raises.
TEST_F(FrameTest, TheRunnerWritesTheTextAndJsonForms) {
  // The process id in the folder name keeps concurrent test processes apart.
  const auto dir = std::filesystem::temp_directory_path() / ("frame-runner-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string runner = std::string(NRW_BUILD_DIR) + "/bin/nrwhost";
  const std::string db = (dir / "empty.sqlite").string();
  // "db init" creates the empty database that every later run uses.
  ASSERT_EQ(std::system((runner + " db init " + db + " > /dev/null").c_str()), 0);
  const std::string text = (dir / "out.txt").string();
  const std::string json = (dir / "out.json").string();
  ASSERT_EQ(
      std::system((runner + " run " + kRegistered + " --db " + db + " --text " + text + " --json " + json).c_str()), 0);
  std::ifstream jsonIn(json);
  const Json record = Json::parse(jsonIn);
  EXPECT_EQ(record["version"], "[versao: 0.0.0.1]");
  EXPECT_TRUE(record["exception"].is_null());
  std::ifstream textIn(text);
  const std::string printed((std::istreambuf_iterator<char>(textIn)), std::istreambuf_iterator<char>());
  EXPECT_NE(printed.find("RTexto=impresso"), std::string::npos) << printed;

  const int status = std::system(
      (runner + " run " + kRegistered + " --db " + db + " -p acao=falhar --text " + text + " 2> /dev/null").c_str());
  // A run that raises ends the runner with exit code 2. Output problems give 3 and usage errors
  // give 1.
  EXPECT_EQ(WEXITSTATUS(status), 2);

  // A library named without its folder is the file in the current folder, the same deliverable as with its folder.
  ASSERT_EQ(std::system(("cd " + std::string(NRW_PROBE_DIR) + " && " + runner +
                         " run libFrameProbeRegistered.so --db " + db + " --json " + json)
                            .c_str()),
            0);
  std::ifstream bareIn(json);
  // The deliverable is named after the library file without its "lib" prefix and ".so":
  // libFrameProbeRegistered.so gives FrameProbeRegistered.
  EXPECT_EQ(Json::parse(bareIn)["deliverable"], "FrameProbeRegistered");

  // An output file that cannot be written is a host error, not a run printed to nowhere.
  for (const char* form : {" --json ", " --text "}) {
    const int unwritable = std::system((runner + " run " + kRegistered + " --db " + db + form +
                                        (dir / "no-such-dir" / "out").string() + " 2> /dev/null")
                                           .c_str());
    EXPECT_EQ(WEXITSTATUS(unwritable), 3) << form;
  }
  // A parameter that is no name=value is a usage error.
  const int usage = std::system(
      (runner + " run " + kRegistered + " --db " + db + " -p semIgual --text " + text + " 2> /dev/null").c_str());
  EXPECT_EQ(WEXITSTATUS(usage), 1);
  // Both forms on standard output would interleave into a JSON that does not parse.
  const int both = std::system(
      (runner + " run " + kRegistered + " --db " + db + " --text - --json - > /dev/null 2> /dev/null").c_str());
  // "-" names standard output, and asking for it for both forms is refused as a usage error.
  EXPECT_EQ(WEXITSTATUS(both), 1);
  // --scratch on a missing file is a host error that names it, and creates nothing.
  const std::string missing = (dir / "missing.sqlite").string();
  const std::string err = (dir / "err.txt").string();
  const int absent = std::system(
      (runner + " run " + kRegistered + " --db " + missing + " --scratch --text " + text + " 2> " + err).c_str());
  EXPECT_EQ(WEXITSTATUS(absent), 3);
  std::ifstream errIn(err);
  const std::string shown((std::istreambuf_iterator<char>(errIn)), std::istreambuf_iterator<char>());
  EXPECT_NE(shown.find("Banco de dados não encontrado: " + missing), std::string::npos) << shown;
  // --scratch only copies an existing database, so a missing one is reported and never created.
  EXPECT_FALSE(std::filesystem::exists(missing));
  std::filesystem::remove_all(dir);
}

}  // namespace
