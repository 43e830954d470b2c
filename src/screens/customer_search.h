#pragma once
struct Pc;

// Asks for a keyword and steps through the customers whose name, email address,
// city, state, zip or phone contain it.
void SearchCustomers(Pc& pc);
// Asks for a record number and opens that record for editing.
void EditCustomerByNumber(Pc& pc);

