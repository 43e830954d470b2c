/*
 * Moves whole customer records between memory and disk, each call opening the customer file,
 * touching one record by its number and closing it again.
 */
#include "screens/customer_file.h"

#include "pc/pc.h"

CustomerRecord ReadCustomer(Pc& pc, int recordNumber) {
  RecordFile file(pc.disk, kCustomerFile, CustomerRecord::kLength, OpenFor::Reading);
  auto record = file.ReadAs<CustomerRecord>(recordNumber);
  file.Close();
  return record;
}

void WriteCustomer(Pc& pc, int recordNumber, const CustomerRecord& record) {
  RecordFile file(pc.disk, kCustomerFile, CustomerRecord::kLength);
  file.Write(recordNumber, record);
  file.Close();
}
