/*
 * Ties category names to the slot numbers that name their pages; slot n is kept at index n - 1.
 */
#include "web/category_slots.h"

SlotNames PublishedSlotNames(const CategoryTable& categories) {
  SlotNames names;
  for (int slot = 1; slot <= CategoryTable::kCategories; ++slot) {
    const std::string name = categories.Text(CategoryTable::CategoryName(slot));
    names[slot - 1] = TrimRight(name).size() > 2 ? name : std::string();
  }
  return names;
}

// When two slots carry the same name the lower one wins, and a blank category matches the first
// empty slot.
int SlotOfCategory(const SlotNames& slots, std::string_view category) {
  const std::string wanted = UpperTrimmed(category);
  for (int slot = 1; slot <= CategoryTable::kCategories; ++slot) {
    if (UpperTrimmed(slots[slot - 1]) == wanted) return slot;
  }
  return 0;
}

std::string PageName(int slot) { return std::to_string(slot) + ".htm"; }
