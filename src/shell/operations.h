#pragma once
#include <array>
#include <cstddef>
#include <functional>

struct Pc;

// Everything a menu entry can start.
enum class Operation {
  kEditCategories,
  kEditSettings,
  kMakeInputForm,
  kMakeClassifiedPages,
  kRunSubscriberMaintenance,
  kRunCustomerMaintenance,
  kScanMailFolder,
  kImportSubmissions,
  kSendNewAds,
  kBrowseCustomers,
  kEditCustomerByNumber,
  kSearchCustomers,
  kBrowseUnvalidatedCustomers,
  kBrowseSubscribers,
  kSearchSubscribers,
  kShowMonthlyPieChart,
  kShowCategoryBarChart,
  kOnlineManual,
  kQuitProgram,
  kCount,
};

// An empty slot is an operation not built into this program yet; its entry
// goes straight back to the main loop.
using OperationTable = std::array<std::function<void(Pc&)>, static_cast<std::size_t>(Operation::kCount)>;

inline std::function<void(Pc&)>& Slot(OperationTable& table, Operation op) {
  return table[static_cast<std::size_t>(op)];
}
inline const std::function<void(Pc&)>& Slot(const OperationTable& table, Operation op) {
  return table[static_cast<std::size_t>(op)];
}

// The operations this build has.
OperationTable DefaultOperations();
