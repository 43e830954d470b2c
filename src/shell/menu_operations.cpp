// The one place where the menus meet the operations. Each operation is taken
// in when its header is part of the build, so the program builds at every
// stage; an operation that is missing leaves its slot empty.
#include "shell/operations.h"
#include "shell/shell.h"

#if __has_include("config/edit_categories.h")
#include "config/edit_categories.h"
#define HAVE_EDIT_CATEGORIES 1
#endif
#if __has_include("config/edit_settings.h")
#include "config/edit_settings.h"
#define HAVE_EDIT_SETTINGS 1
#endif
#if __has_include("web/make_input_form.h")
#include "web/make_input_form.h"
#define HAVE_MAKE_INPUT_FORM 1
#endif
#if __has_include("web/make_classified_pages.h")
#include "web/make_classified_pages.h"
#define HAVE_MAKE_CLASSIFIED_PAGES 1
#endif
#if __has_include("maintenance/subscriber_maintenance.h")
#include "maintenance/subscriber_maintenance.h"
#define HAVE_SUBSCRIBER_MAINTENANCE 1
#endif
#if __has_include("maintenance/customer_maintenance.h")
#include "maintenance/customer_maintenance.h"
#define HAVE_CUSTOMER_MAINTENANCE 1
#endif
#if __has_include("maintenance/monthly_pie_chart.h")
#include "maintenance/monthly_pie_chart.h"
#define HAVE_MONTHLY_PIE_CHART 1
#endif
#if __has_include("maintenance/category_bar_chart.h")
#include "maintenance/category_bar_chart.h"
#define HAVE_CATEGORY_BAR_CHART 1
#endif
#if __has_include("mailimport/scan_mail_folder.h")
#include "mailimport/scan_mail_folder.h"
#define HAVE_SCAN_MAIL_FOLDER 1
#endif
#if __has_include("mailimport/import_submissions.h")
#include "mailimport/import_submissions.h"
#define HAVE_IMPORT_SUBMISSIONS 1
#endif
#if __has_include("mailing/send_new_ads.h")
#include "mailing/send_new_ads.h"
#define HAVE_SEND_NEW_ADS 1
#endif
#if __has_include("screens/customer_browser.h")
#include "screens/customer_browser.h"
#define HAVE_CUSTOMER_BROWSER 1
#endif
#if __has_include("screens/customer_search.h")
#include "screens/customer_search.h"
#define HAVE_CUSTOMER_SEARCH 1
#endif
#if __has_include("screens/subscriber_browser.h")
#include "screens/subscriber_browser.h"
#define HAVE_SUBSCRIBER_BROWSER 1
#endif

OperationTable DefaultOperations() {
  OperationTable table;
  using O = Operation;
#ifdef HAVE_EDIT_CATEGORIES
  Slot(table, O::kEditCategories) = EditCategories;
#endif
#ifdef HAVE_EDIT_SETTINGS
  Slot(table, O::kEditSettings) = EditSettings;
#endif
#ifdef HAVE_MAKE_INPUT_FORM
  Slot(table, O::kMakeInputForm) = MakeInputForm;
#endif
#ifdef HAVE_MAKE_CLASSIFIED_PAGES
  Slot(table, O::kMakeClassifiedPages) = MakeClassifiedPages;
#endif
#ifdef HAVE_SUBSCRIBER_MAINTENANCE
  Slot(table, O::kRunSubscriberMaintenance) = RunSubscriberMaintenance;
#endif
#ifdef HAVE_CUSTOMER_MAINTENANCE
  Slot(table, O::kRunCustomerMaintenance) = RunCustomerMaintenance;
#endif
#ifdef HAVE_SCAN_MAIL_FOLDER
  Slot(table, O::kScanMailFolder) = ScanMailFolder;
#endif
#ifdef HAVE_IMPORT_SUBMISSIONS
  Slot(table, O::kImportSubmissions) = ImportSubmissions;
#endif
#ifdef HAVE_SEND_NEW_ADS
  Slot(table, O::kSendNewAds) = SendNewAds;
#endif
#ifdef HAVE_CUSTOMER_BROWSER
  Slot(table, O::kBrowseCustomers) = BrowseCustomers;
  Slot(table, O::kBrowseUnvalidatedCustomers) = BrowseUnvalidatedCustomers;
#endif
#ifdef HAVE_CUSTOMER_SEARCH
  Slot(table, O::kSearchCustomers) = SearchCustomers;
  Slot(table, O::kEditCustomerByNumber) = EditCustomerByNumber;
#endif
#ifdef HAVE_SUBSCRIBER_BROWSER
  Slot(table, O::kBrowseSubscribers) = BrowseSubscribers;
  Slot(table, O::kSearchSubscribers) = SearchSubscribers;
#endif
#ifdef HAVE_MONTHLY_PIE_CHART
  Slot(table, O::kShowMonthlyPieChart) = ShowMonthlyPieChart;
#endif
#ifdef HAVE_CATEGORY_BAR_CHART
  Slot(table, O::kShowCategoryBarChart) = ShowCategoryBarChart;
#endif
  Slot(table, O::kOnlineManual) = RunOnlineManual;
  Slot(table, O::kQuitProgram) = QuitProgram;
  return table;
}
