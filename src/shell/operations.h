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
  kRunMaintenance,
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

// Tests put recorders in the slots; an empty slot sends its entry straight
// back to the main loop.
using OperationTable = std::array<std::function<void(Pc&)>, static_cast<std::size_t>(Operation::kCount)>;

inline std::function<void(Pc&)>& Slot(OperationTable& table, Operation op) {
  return table[static_cast<std::size_t>(op)];
}
inline const std::function<void(Pc&)>& Slot(const OperationTable& table, Operation op) {
  return table[static_cast<std::size_t>(op)];
}

// The program's own operations.
OperationTable DefaultOperations();
