#pragma once
// The settings, categories and ads the benchmarks over the pages use.
#include <string>

#include "bench_files.h"
#include "data/layouts.h"

namespace bench {

// Every switch of the pages on; find.htm as `find` says.
inline ConfigRecord PageSettings(bool find) {
  ConfigRecord config;
  config.bytes.fill(' ');
  for (const Field flag : {ConfigRecord::MakeMorph, ConfigRecord::AutoResponder, ConfigRecord::Graphics})
    config.SetText(flag, "Y");
  config.SetText(ConfigRecord::MakeFind, find ? "Y" : "N");
  config.SetText(ConfigRecord::EmailAddress, "ADS@TOLVERA.EXAMPLE");
  config.SetText(ConfigRecord::Title, "Tolvera Classifieds");
  return config;
}

// The thirty categories, "Category 1" to "Category 30".
inline CategoryTable NumberedCategories() {
  CategoryTable categories;
  categories.bytes.fill(' ');
  for (int slot = 1; slot <= CategoryTable::kCategories; ++slot)
    categories.SetText(CategoryTable::CategoryName(slot), Numbered("Category ", slot, ""));
  return categories;
}

// Ad `n`: validated, in one of the first `categories` categories, with the
// keyword "boat" and its ad text file AD1nnnnn.TXT.
inline CustomerRecord ValidatedAd(int n, int categories) {
  CustomerRecord ad;
  ad.bytes.fill(' ');
  ad.SetText(CustomerRecord::Validated, kValidatedYes);
  ad.SetInt32(CustomerRecord::Entered, 2450084 + n % 400);
  ad.SetText(CustomerRecord::Email, Numbered("advertiser", n, "@example.com"));
  ad.SetText(CustomerRecord::AdName, Numbered("Advertiser ", n, ""));
  ad.SetText(CustomerRecord::City, "Springfield");
  ad.SetText(CustomerRecord::Category, Numbered("CATEGORY ", n % categories + 1, ""));
  ad.SetText(CustomerRecord::Key1, "boat");
  ad.SetText(CustomerRecord::AdFile, Numbered("AD", 100000 + n, ".TXT"));
  return ad;
}

}  // namespace bench
