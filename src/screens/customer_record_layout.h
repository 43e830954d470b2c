#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "data/layouts.h"
#include "ui/boxer.h"

// Where the customer record screen puts each field. `field` is empty for
// the day number, which is edited as decimal text rather than stored bytes.
struct EditedField {
  std::optional<Field> field;
  int row;
  int column;
  int length;
};

constexpr int kEnteredText = 19;  // index of the day number's text

// In the editor's order: Down and Up follow this list, not the screen.
inline constexpr std::array<EditedField, 22> kCustomerEditFields{{
    {CustomerRecord::Validated, 6, 18, 3},
    {CustomerRecord::AdName, 6, 36, 30},
    {CustomerRecord::Address, 9, 17, 30},
    {CustomerRecord::City, 33, 47, 30},
    {CustomerRecord::State, 9, 63, 5},
    {CustomerRecord::Zip, 12, 13, 15},
    {CustomerRecord::Phone, 12, 44, 15},
    {CustomerRecord::Fax, 15, 14, 15},
    {CustomerRecord::Payment, 15, 47, 20},
    {CustomerRecord::CardNumber, 18, 22, 20},
    {CustomerRecord::Expire, 18, 65, 10},
    {CustomerRecord::BankName, 21, 20, 50},
    {CustomerRecord::Routing, 24, 20, 25},
    {CustomerRecord::AdFile, 24, 63, 12},
    {CustomerRecord::Key1, 27, 11, 15},
    {CustomerRecord::Key2, 27, 36, 15},
    {CustomerRecord::Key3, 27, 61, 15},
    {CustomerRecord::Category, 30, 19, 30},
    {CustomerRecord::AutoFile, 30, 66, 12},
    {std::nullopt, 33, 14, 10},
    {CustomerRecord::Email, 36, 24, 30},
    {CustomerRecord::Graphics, 39, 18, 50},
}};

// A label in its box beside the box of the value.
struct LabelledBox {
  std::string_view label;
  BoxArea labelBox;
  BoxArea valueBox;
  int labelRow;
  int labelColumn;
};

inline constexpr LabelledBox Labelled(std::string_view label, BoxArea labelBox, BoxArea valueBox) {
  return {label, labelBox, valueBox, labelBox.top + 1, labelBox.left + 1};
}

// In drawing order. The date pair's label depends on the record's state.
constexpr std::size_t kDatePair = 18;
inline constexpr std::array<LabelledBox, 22> kCustomerBoxes{{
    Labelled(" Validated: ", {5, 3, 7, 16}, {5, 17, 7, 21}),
    Labelled(" Name: ", {5, 24, 7, 33}, {5, 35, 7, 66}),
    Labelled(" Address: ", {8, 3, 10, 15}, {8, 16, 10, 47}),
    {" State: ", {8, 50, 10, 60}, {8, 62, 10, 68}, 9, 52},
    Labelled(" Zip: ", {11, 3, 13, 10}, {11, 12, 13, 28}),
    Labelled(" Phone: ", {11, 31, 13, 41}, {11, 43, 13, 59}),
    Labelled(" Fax: ", {14, 3, 16, 11}, {14, 13, 16, 29}),
    Labelled(" Payment: ", {14, 32, 16, 44}, {14, 46, 16, 67}),
    Labelled(" Card Number: ", {17, 3, 19, 19}, {17, 21, 19, 42}),
    Labelled(" Card Expires: ", {17, 45, 19, 62}, {17, 64, 19, 75}),
    Labelled(" Bank Name: ", {20, 3, 22, 17}, {20, 19, 22, 70}),
    Labelled(" Routing #: ", {23, 3, 25, 17}, {23, 19, 25, 45}),
    Labelled(" Ad File: ", {23, 48, 25, 60}, {23, 62, 25, 75}),
    Labelled("Key1:", {26, 3, 28, 9}, {26, 10, 28, 26}),
    Labelled("Key2:", {26, 28, 28, 34}, {26, 35, 28, 51}),
    Labelled("Key3:", {26, 53, 28, 59}, {26, 60, 28, 76}),
    Labelled(" Category: ", {29, 3, 31, 16}, {29, 18, 31, 49}),
    Labelled("Auto File:", {29, 52, 31, 64}, {29, 65, 31, 78}),
    Labelled("", {32, 3, 34, 12}, {32, 13, 34, 24}),
    Labelled(" City: ", {32, 36, 34, 44}, {32, 46, 34, 77}),
    Labelled(" Email Address: ", {35, 3, 37, 21}, {35, 23, 37, 54}),
    Labelled(" WWW URL: ", {38, 3, 40, 15}, {38, 17, 40, 68}),
}};
static_assert(kCustomerBoxes[kDatePair].labelBox.top == 32 && kCustomerBoxes[kDatePair].label.empty());

constexpr int kDateRow = 33;
constexpr int kDateColumn = 26;
