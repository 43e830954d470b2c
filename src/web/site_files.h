#pragma once

// The site's fixed file names: the pages are written under them and looked
// for by them. The page templates link them as part of their own text.
inline constexpr const char* kIndexPage = "tolvera.htm";
inline constexpr const char* kFormPage = "inform.htm";
inline constexpr const char* kFindPage = "find.htm";
inline constexpr const char* kMorphPage = "morph.htm";
// It is the operator's to change: the program writes its own default only
// where none is there, and never replaces it.
inline constexpr const char* kStylesheet = "tolvera.css";
