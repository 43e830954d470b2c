#include "screens/search_text.h"

std::string CustomerSearchText(const CustomerRecord& record) {
  std::string text;
  for (const Field field : {CustomerRecord::AdName, CustomerRecord::Email, CustomerRecord::City, CustomerRecord::State,
                            CustomerRecord::Zip, CustomerRecord::Phone}) {
    text += record.Text(field) + " ";
  }
  return text;
}

std::string SubscriberSearchText(const SubscriberRecord& record) {
  return record.Text(SubscriberRecord::Email) + " " + record.Text(SubscriberRecord::Category) + " ";
}

bool ContainsKeyword(std::string_view text, std::string_view keyword) {
  return Upper(text).find(Upper(keyword)) != std::string::npos;
}
