#pragma once
// The ad the benchmarks over the pages fill customer.dat with.
#include <string>

#include "bench_files.h"
#include "data/layouts.h"

namespace bench {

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
