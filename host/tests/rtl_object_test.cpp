// Base object: class names, the live-object registry, handles, exceptions and events cleared with their owner.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "host/Rtl.h"

namespace sample {

// An empty subclass; its ClassName comes from the dynamic type alone.
class TnPlainThing : public host::rtl::TObject {};

// A class template with a nested template, showing that both template arguments and the enclosing
// class are dropped from the name.
template <class T>
class TnBox : public host::rtl::TObject {
public:
  template <class U>
  class TnInner : public host::rtl::TObject {};
};

}  // namespace sample

namespace {

using namespace host::rtl;

// Declared in an unnamed namespace, which the class name does not show.
class TnLocalThing : public TObject {};

// ClassName gives the bare identifier of the most-derived type, with no namespace, no enclosing
// class and no template arguments.
TEST(RtlObject, ClassNameIsUnqualifiedWithoutTemplateArguments) {
  sample::TnPlainThing plain;
  sample::TnBox<std::vector<int>> box;
  sample::TnBox<int>::TnInner<sample::TnPlainThing> inner;
  TnLocalThing local;
  TObject base;
  EXPECT_EQ(plain.ClassName(), "TnPlainThing");
  EXPECT_EQ(box.ClassName(), "TnBox");
  EXPECT_EQ(inner.ClassName(), "TnInner");
  EXPECT_EQ(local.ClassName(), "TnLocalThing");
  EXPECT_EQ(base.ClassName(), "TObject");
  // Through a base reference the dynamic class counts.
  const TObject& asBase = plain;
  EXPECT_EQ(asBase.ClassName(), "TnPlainThing");
}

// CurrentSerial returns the serial last handed out, here older's. LiveObjectsSince(mark) therefore
// lists only the objects created after it, in creation order, and drops each one as it is
// destroyed. mark - 1 reaches back to include older.
TEST(RtlObject, LiveObjectsSinceListsSurvivorsInCreationOrder) {
  auto older = std::make_unique<sample::TnPlainThing>();
  const std::uint64_t mark = CurrentSerial();
  EXPECT_EQ(older->Serial(), mark);
  auto a = std::make_unique<sample::TnPlainThing>();
  auto b = std::make_unique<TnLocalThing>();
  auto c = std::make_unique<sample::TnPlainThing>();
  EXPECT_LT(a->Serial(), b->Serial());
  EXPECT_LT(b->Serial(), c->Serial());
  EXPECT_EQ(LiveObjectsSince(mark), (std::vector<const TObject*>{a.get(), b.get(), c.get()}));
  b.reset();
  EXPECT_EQ(LiveObjectsSince(mark), (std::vector<const TObject*>{a.get(), c.get()}));
  a.reset();
  c.reset();
  EXPECT_TRUE(LiveObjectsSince(mark).empty());
  EXPECT_EQ(LiveObjectsSince(mark - 1), (std::vector<const TObject*>{older.get()}));
}

// Handles start at 0x40000000 in steps of 8. Consecutive requests differ by 8, and asking again
// for the same object returns the same value. Once the object dies, its handle resolves to null,
// and later objects get higher handles, so a stale handle never finds a newer object.
TEST(RtlObject, HandlesAreStableDistinctAndNeverReused) {
  auto first = std::make_unique<sample::TnPlainThing>();
  auto second = std::make_unique<sample::TnPlainThing>();
  const std::int32_t ref1 = ObjectRef(*first);
  const std::int32_t ref2 = ObjectRef(*second);
  EXPECT_EQ(ObjectRef(*first), ref1);
  EXPECT_NE(ref1, ref2);
  EXPECT_GE(ref1, 0x40000000);
  EXPECT_EQ((ref1 - 0x40000000) % 8, 0);
  EXPECT_EQ(ref2 - ref1, 8);
  EXPECT_EQ(ObjectFromRef(ref1), first.get());
  EXPECT_EQ(ObjectFromRef(ref2), second.get());

  first.reset();
  EXPECT_EQ(ObjectFromRef(ref1), nullptr);  // a stale handle
  auto third = std::make_unique<sample::TnPlainThing>();
  const std::int32_t ref3 = ObjectRef(*third);
  EXPECT_GT(ref3, ref2);
  EXPECT_EQ(ObjectFromRef(ref1), nullptr);
  EXPECT_EQ(ObjectFromRef(ref3), third.get());
}

// Only an exact live handle resolves. Its neighbours, values below the handle range, 64-bit values
// sharing its low 32 bits and its negation all give null.
TEST(RtlObject, UnknownValuesResolveToNothing) {
  sample::TnPlainThing live;
  const std::int32_t ref = ObjectRef(live);
  const std::int64_t values[] = {0, -1, 0x0012AB40, 0x40000000 - 8, ref + 1, ref + 8,
                                 // The handle's bit pattern widened without its sign, and a negative value.
                                 std::int64_t{ref} + (std::int64_t{1} << 32), -std::int64_t{ref},
                                 std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
  for (std::int64_t v : values) EXPECT_EQ(ObjectFromRef(v), nullptr) << v;
  EXPECT_EQ(ObjectFromRef(ref), &live);
}

// Each exception type derives from Exception and so from std::exception. ClassName reports the
// thrown type even when caught as Exception, and what() returns the same text as Message().
TEST(RtlObject, ExceptionsCarryMessageAndClassThroughTheBase) {
  struct Case {
    std::function<void()> raise;
    const char* className;
  };
  const Case cases[] = {
      {[] { throw Exception("Erro geral."); }, "Exception"},
      {[] { throw EConvertError("Erro geral."); }, "EConvertError"},
      {[] { throw EDatabaseError("Erro geral."); }, "EDatabaseError"},
      {[] { throw EInvalidCast("Erro geral."); }, "EInvalidCast"},
      {[] { throw EVariantError("Erro geral."); }, "EVariantError"},
  };
  for (const Case& c : cases) {
    try {
      c.raise();
      ADD_FAILURE() << c.className << " not raised";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.ClassName(), c.className);
      EXPECT_EQ(e.Message(), "Erro geral.");
      EXPECT_STREQ(e.what(), "Erro geral.");
    }
  }
  EXPECT_THROW(throw EConvertError("x"), std::exception);
}

// ---------------------------------------------------------------------------------------------------------------
// Events.
class TnEventHost : public TObject {
public:
  // Two slot shapes: one takes an argument and returns nothing, the other returns a value.
  Event<void(int)> OnValue;
  Event<int()> OnQuery;
};

// Set records the installing object as owner. Destroying the owner clears every slot it owns,
// after which Assigned, the bool conversion and Owner all report empty.
TEST(RtlEvents, HandlerInstalledByAnObjectGoesWithIt) {
  TnEventHost host;
  int seen = 0;
  auto installer = std::make_unique<sample::TnPlainThing>();
  host.OnValue.Set(installer.get(), [&seen](int v) { seen = v; });
  host.OnQuery.Set(installer.get(), [] { return 7; });
  ASSERT_TRUE(host.OnValue.Assigned());
  EXPECT_EQ(host.OnValue.Owner(), installer.get());
  host.OnValue(5);
  EXPECT_EQ(seen, 5);
  EXPECT_EQ(host.OnQuery(), 7);

  installer.reset();
  EXPECT_FALSE(host.OnValue.Assigned());
  EXPECT_FALSE(static_cast<bool>(host.OnValue));
  EXPECT_FALSE(host.OnQuery.Assigned());
  EXPECT_EQ(host.OnValue.Owner(), nullptr);
}

// Setting again replaces both the handler and the owner, so destroying an earlier installer leaves
// the slot alone.
TEST(RtlEvents, OnlyTheLastInstallerOwnsTheSlot) {
  TnEventHost host;
  auto first = std::make_unique<sample::TnPlainThing>();
  auto second = std::make_unique<sample::TnPlainThing>();
  host.OnValue.Set(first.get(), [](int) {});
  host.OnValue.Set(second.get(), [](int) {});
  first.reset();  // no longer the owner: the handler stays
  EXPECT_TRUE(host.OnValue.Assigned());
  EXPECT_EQ(host.OnValue.Owner(), second.get());
  second.reset();
  EXPECT_FALSE(host.OnValue.Assigned());
}

// A handler with a null owner is never cleared by a destruction; only Clear removes it. Setting an
// empty function unassigns the slot and forgets its owner.
TEST(RtlEvents, AnonymousHandlersClearAndEmptySet) {
  TnEventHost host;
  auto other = std::make_unique<sample::TnPlainThing>();
  host.OnValue.Set(nullptr, [](int) {});
  EXPECT_TRUE(host.OnValue.Assigned());
  EXPECT_EQ(host.OnValue.Owner(), nullptr);
  other.reset();
  EXPECT_TRUE(host.OnValue.Assigned());  // no owner clears it

  host.OnValue.Clear();
  EXPECT_FALSE(host.OnValue.Assigned());
  EXPECT_FALSE(static_cast<bool>(host.OnValue));

  auto installer = std::make_unique<sample::TnPlainThing>();
  host.OnValue.Set(installer.get(), [](int) {});
  host.OnValue.Set(installer.get(), nullptr);  // an empty handler leaves the slot unassigned
  EXPECT_FALSE(host.OnValue.Assigned());
  EXPECT_EQ(host.OnValue.Owner(), nullptr);
}

// A slot destroyed first must detach from its owner, or the owner's later destruction would write
// into freed memory.
TEST(RtlEvents, SlotsDestroyedBeforeTheirOwnerLeaveNoTrace) {
  auto installer = std::make_unique<sample::TnPlainThing>();
  {
    TnEventHost host;
    host.OnValue.Set(installer.get(), [](int) {});
  }
  installer.reset();  // must not touch the destroyed slot (the sanitizer would tell)
  SUCCEED();
}

// The owner also holds the slot, so clearing during its own destruction must cope with the slot
// going away with it.
TEST(RtlEvents, AnOwnerThatIsItselfTheHostClearsItsOwnEvents) {
  auto host = std::make_unique<TnEventHost>();
  host->OnValue.Set(host.get(), [](int) {});
  host.reset();
  SUCCEED();
}

TEST(RtlEvents, ResettingAHandlerMayDestroyOtherSlotsOfTheSameOwner) {
  auto installer = std::make_unique<sample::TnPlainThing>();
  auto inner = std::make_shared<TnEventHost>();
  TnEventHost outer;
  // The outer handler, installed first and so reset first, holds the last reference to `inner`: dropping it
  // destroys inner's slot of the same owner while that slot still waits to be reset.
  outer.OnValue.Set(installer.get(), [keep = inner](int) {});
  inner->OnValue.Set(installer.get(), [](int) {});
  // Watches inner so the test can confirm it died while the owner's slots were being cleared.
  std::weak_ptr<TnEventHost> watch = inner;
  // After this, outer's handler holds the only reference to inner.
  inner.reset();
  installer.reset();
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(outer.OnValue.Assigned());
}

}  // namespace
