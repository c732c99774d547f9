// The scale-data generator: the registers it made and the state every kind of debit draws on. Registers.cpp makes
// the registers; each *Debits.cpp file one kind of debit with its payments; Generator.cpp runs them in order.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Insert.h"
#include "Random.h"
#include "Settlement.h"
#include "host/Database.h"
#include "host/Generate.h"

namespace host::generate {

enum class Regime { Presumed, Real, Simplified };

struct Employee {
  int code;
  Cents salary;
  int unit;  // 0 "01", 1 "02"
};

struct Company {
  int code;
  std::string name;
  Regime regime;
  int size;  // scale of its amounts, 1 to 20
  int business;
  std::int64_t cnpjRoot;
};

struct Estab {
  std::size_t company;  // index in the companies
  int code;
  int town;
  std::vector<Employee> staff;
  Cents payroll = 0;  // monthly salaries of the staff
};

inline const char* UnitCode(int unit) { return unit == 0 ? "01" : "02"; }

class Generator {
public:
  Generator(Database& db, const ScaleOptions& o) : db_(db), options_(o), r_(o.seed) {}

  // Everything, in an order that never changes: the same seed and sizes give the same data.
  void Run();

private:
  sqlite3* Handle() const { return db_.Handle(); }

  // Debits of one kind for one establishment: `debitsPerKind` spread evenly, the first ones taking the remainder.
  int CountFor(std::size_t estab) const {
    const auto n = static_cast<std::int64_t>(estabs_.size());
    const std::int64_t m = options_.debitsPerKind;
    return static_cast<int>(m / n + (static_cast<std::int64_t>(estab) < m % n ? 1 : 0));
  }
  // Month of the j-th of `count` debits, spread over `months` months.
  static int SlotMonth(int j, int count, int months) {
    return static_cast<int>(static_cast<std::int64_t>(j) * months / count);
  }
  const Company& CompanyOf(const Estab& e) const { return companies_[e.company]; }
  // Each establishment's debits of one kind, in order: `slot(e, c, month)`, each in its month among
  // `months`.
  template <typename Slot>
  void EachSlot(int months, Slot&& slot) {
    for (std::size_t ei = 0; ei < estabs_.size(); ++ei) {
      const Estab& e = estabs_[ei];
      const Company& c = CompanyOf(e);
      const int count = CountFor(ei);
      for (int j = 0; j < count; ++j) slot(e, c, SlotMonth(j, count, months));
    }
  }
  int UnionOf(const Estab& e) const { return e.town + 1; }
  int ThirdParty() { return r_.Between(1, thirdParties_); }

  // The registers (Registers.cpp).
  // Monthly series, first-quota due dates, activities and municipalities.
  void References();
  void Companies();
  void Establishments();
  // Unions (one per municipality) and third parties.
  void People();

  // What every kind of debit shares (Generator.cpp).
  // Payments of a debit: the credit tables share their first columns; the federal one adds the credit kind, the
  // payroll one has no fine or interest but the write-off date.
  enum class CreditShape { Federal, Standard, Payroll };
  void Credits(Insert& ins, CreditShape shape, int company, std::int64_t key, int estab);
  Insert CreditInsert(const char* table, const char* key, CreditShape shape);
  // The columns every debit table except the payroll one starts with; a due date with a time of day when
  // `dueSeconds` is not 0.
  static void Head(Insert& ins, int company, std::int64_t key, int estab, int tax, int variation, int start, int end,
                   int due, Cents value, int form, Situation situation, int dueSeconds = 0);
  static constexpr const char* kBelowLimit = "Abaixo do valor mínimo de recolhimento";
  // Open with no payment when below the collection limit; else as Settle decides.
  Situation Decide(int form, int start, int due, Cents value);

  // One kind of debit each, with its payments.
  void Federal();  // FederalDebits.cpp
  // An invoice with tax withheld at source, linked to the federal debit that collects it.
  void Invoice(Insert& invoice, Insert& link, std::size_t company, std::int64_t debitKey,
               std::initializer_list<int> withheld);
  void State();           // StateMunicipalDebits.cpp
  void Municipal();       // StateMunicipalDebits.cpp
  void Union();           // UnionDebits.cpp
  void SocialSecurity();  // SocialSecurityDebits.cpp
  void Fgts();            // PayrollDebits.cpp
  void Payroll();         // PayrollDebits.cpp

  Database& db_;
  const ScaleOptions& options_;
  Random r_;
  std::vector<Company> companies_;
  std::vector<Estab> estabs_;
  std::vector<std::int64_t> invoiceKeys_;
  int thirdParties_ = 0;
  std::vector<Payment> payments_;
};

}  // namespace host::generate
