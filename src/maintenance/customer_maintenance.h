#pragma once

struct Pc;

// Archives the ads deleted before the run, expires validated ads whose
// lifetime has run out, deletes the ad files of both, and rebuilds
// customer.dat with the "YES" and "NO" records that are left.
void RunCustomerMaintenance(Pc& pc);
