/*
 * Runs subscriber maintenance, then customer maintenance, clearing the screen before each.
 */
#include "maintenance/maintenance_fixture.h"

#include "maintenance/customer_maintenance.h"
#include "maintenance/subscriber_maintenance.h"

void RunMaintenance(Pc& pc) {
  pc.screen.Clear();
  RunSubscriberMaintenance(pc);
  pc.screen.Clear();
  RunCustomerMaintenance(pc);
}
