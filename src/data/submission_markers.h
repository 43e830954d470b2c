#pragma once
#include <string_view>

// The hidden field TOLVERA as a form-encoded body spells it: which kind of
// form a line submits. The mail bridge and the scan look for the same texts.
inline constexpr std::string_view kAdMarker = "TOLVERA=YES";
inline constexpr std::string_view kSubscriptionMarker = "TOLVERA=SUBSCRIBE";
inline constexpr std::string_view kInformationMarker = "TOLVERA=SENDINFO";
// What each marker starts with.
inline constexpr std::string_view kMarkerStem = "TOLVERA=";

// The field every kind of form carries: who sent it.
inline constexpr std::string_view kEmailKey = "EMAIL=";
