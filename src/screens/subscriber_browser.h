#pragma once
struct Pc;

// Asks for a record number and steps through every subscription from there.
void BrowseSubscribers(Pc& pc);
// Asks for a keyword and steps through the subscriptions whose address or
// category contain it.
void SearchSubscribers(Pc& pc);

