#include "screens/browser_state.h"

int WrappedRecord(int record, int count) {
  if (record > count) return 1;
  if (record < 1) return count;
  return record;
}

int NextRecord(int record, int count) { return WrappedRecord(record + 1, count); }

int PreviousRecord(int record, int count) { return WrappedRecord(record - 1, count); }
