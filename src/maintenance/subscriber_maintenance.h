#pragma once

struct Pc;

// Removes from sub.dat every subscription whose Email is marked "DEL"; the
// others keep their order.
void RunSubscriberMaintenance(Pc& pc);
