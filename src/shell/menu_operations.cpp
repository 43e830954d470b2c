// The one place where the menus meet the operations.
#include "config/edit_categories.h"
#include "config/edit_settings.h"
#include "mailimport/import_progress.h"
#include "mailimport/import_submissions.h"
#include "mailimport/scan_mail_folder.h"
#include "mailing/send_new_ads.h"
#include "charts/category_bar_chart.h"
#include "maintenance/customer_maintenance.h"
#include "charts/monthly_pie_chart.h"
#include "maintenance/subscriber_maintenance.h"
#include "screens/customer_browser.h"
#include "screens/customer_search.h"
#include "screens/subscriber_browser.h"
#include "shell/operations.h"
#include "shell/shell_operations.h"
#include "web/make_classified_pages.h"
#include "web/make_input_form.h"

OperationTable DefaultOperations() {
  OperationTable table;
  using O = Operation;
  Slot(table, O::kEditCategories) = EditCategories;
  Slot(table, O::kEditSettings) = EditSettings;
  Slot(table, O::kMakeInputForm) = MakeInputForm;
  Slot(table, O::kMakeClassifiedPages) = MakeClassifiedPages;
  // Maintenance renumbers the records that an interrupted import's log
  // refers to, so that import is finished first; when it cannot be (the
  // fault is shown once), neither the subscriber nor the customer half runs.
  Slot(table, O::kRunMaintenance) = [](Pc& pc) {
    if (!FinishInterruptedImport(pc)) return;
    pc.screen.Clear();
    RunSubscriberMaintenance(pc);
    pc.screen.Clear();
    RunCustomerMaintenance(pc);
  };
  Slot(table, O::kScanMailFolder) = [](Pc& pc) { ScanMailFolder(pc); };
  Slot(table, O::kImportSubmissions) = [](Pc& pc) { ImportSubmissions(pc); };
  Slot(table, O::kSendNewAds) = [](Pc& pc) { SendNewAds(pc); };
  Slot(table, O::kBrowseCustomers) = BrowseCustomers;
  Slot(table, O::kBrowseUnvalidatedCustomers) = BrowseUnvalidatedCustomers;
  Slot(table, O::kSearchCustomers) = SearchCustomers;
  Slot(table, O::kEditCustomerByNumber) = EditCustomerByNumber;
  Slot(table, O::kBrowseSubscribers) = BrowseSubscribers;
  Slot(table, O::kSearchSubscribers) = SearchSubscribers;
  Slot(table, O::kShowMonthlyPieChart) = ShowMonthlyPieChart;
  Slot(table, O::kShowCategoryBarChart) = ShowCategoryBarChart;
  Slot(table, O::kOnlineManual) = RunOnlineManual;
  Slot(table, O::kQuitProgram) = QuitProgram;
  return table;
}
