#pragma once
#include "data/layouts.h"

struct Pc;

// One record of customer.dat, the file opened and closed for it (and created
// empty when missing).
CustomerRecord ReadCustomer(Pc& pc, int recordNumber);
// Writes the whole record in one write.
void WriteCustomer(Pc& pc, int recordNumber, const CustomerRecord& record);
