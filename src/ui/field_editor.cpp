/*
 * Lets the operator fill in a form's fields on the screen, one key at a time. EditFields builds an
 * Editor for a single Run, which fits the texts to their fields, draws them and then loops over
 * keys until the form is saved or aborted. Editing works directly on the caller's strings, and
 * each change is drawn at once. The methods share the current field, the screen column of the
 * cursor and the insert mode, and rely on each text staying exactly as long as its field.
 */
#include "ui/field_editor.h"

#include <algorithm>

#include "data/text_rules.h"
#include "pc/pc.h"

namespace {

constexpr int kEsc = 27, kEnter = 13, kBackspace = 8, kCtrlBackspace = 127;
constexpr int kCtrlD = 4, kCtrlE = 5, kCtrlS = 19, kCtrlX = 24;

// The printable characters: ASCII and, above it, the PC's letters and signs
// (127 is Ctrl-Backspace as a key).
bool Printable(int code) {
  // Codes arrive as 0 to 255, so the letters above 127 pass too.
  return code >= 32 && code != kCtrlBackspace;
}

// Checks single characters only: kind 2 also lets through "1-2.." because nothing looks at the
// whole text.
bool KindAllows(int kind, char ch) {
  const bool digitOrBlank = ch == ' ' || (ch >= '0' && ch <= '9');
  switch (kind) {
    case 1: return digitOrBlank;
    case 2: return digitOrBlank || ch == '-' || ch == '.';
    default: return true;
  }
}

class Editor {
 public:
  Editor(Pc& pc, const std::vector<FormField>& fields, std::vector<std::string>& texts, Colour foreground,
         Colour background)
      : pc_(pc), fields_(fields), texts_(texts), foreground_(foreground), background_(background) {}

  EditOutcome Run() {
    pc_.screen.ShowCursor(false);
    texts_.resize(fields_.size());
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      // Offsets into the text are taken from the cursor column without a check, so each text must
      // have its field's length before editing starts. A negative length counts as 0.
      texts_[i] = Fit(texts_[i], static_cast<std::size_t>(std::max(0, fields_[i].length)));
    }
    pc_.screen.SetColors(foreground_, background_);
    for (std::size_t i = 0; i < fields_.size(); ++i) DrawField(i);
    // Must come before GoTo: without fields there is no current one, and size() - 1 would wrap
    // around.
    if (fields_.empty()) return Save();
    GoTo(0);

    for (;;) {
      pc_.screen.SetColors(foreground_, background_);
      pc_.screen.SetCursorShape(insert_ ? 4 : 6, 7);
      pc_.screen.Move(Field().row, column_, true);
      const Key key = WaitKey(pc_);
      // An extended key ("\0" + scan code) is known by its scan code, any other by its character.
      const bool extended = key.size() >= 2 && key[0] == '\0';
      const int code = static_cast<unsigned char>(extended ? key[1] : key[0]);

      if (!extended && code == kEsc) {
        // A locked field refuses Esc with a beep and editing goes on.
        if (Field().escLock == 1) {
          Beep(pc_);
          continue;
        }
        // The caller's texts keep the edits made so far, padded to field length; only Save trims
        // them.
        return EditOutcome::Aborted;
      }
      // Characters are taken out before the switch because their codes overlap with scan codes:
      // the Right key's 77 is also the letter M. What reaches the switch is a scan code or a
      // control character.
      if (!extended && Printable(code)) {
        Type(static_cast<char>(code));
        continue;
      }
      if (extended && code == scan::kForeignCharacter) {
        Beep(pc_);
        continue;
      }
      switch (code) {
        case scan::kRight:
        case kCtrlD:
          if (column_ < Last()) ++column_;
          break;
        case scan::kLeft:
        case kCtrlS:
          if (column_ > First()) --column_;
          break;
        case kBackspace:
          // In the first column Backspace does nothing; it does not go back to the previous field.
          if (column_ > First()) {
            --column_;
            DeleteAtCursor();
          }
          break;
        case scan::kDelete: DeleteAtCursor(); break;
        case scan::kHome: Home(); break;
        case scan::kEnd: End(); break;
        case kEnter:
          if (IsLastField()) return Save();
          GoTo(current_ + 1);
          break;
        case scan::kDown:
        // On the last field this stays there but still returns the cursor to the first column, as
        // GoTo does for Up on the first field.
        case kCtrlX: GoTo(std::min(current_ + 1, fields_.size() - 1)); break;
        case scan::kUp:
        case kCtrlE: GoTo(current_ == 0 ? 0 : current_ - 1); break;
        case scan::kPageDown: GoTo(fields_.size() - 1); break;
        case scan::kPageUp: GoTo(0); break;
        case scan::kInsert: insert_ = !insert_; break;
        case scan::kCtrlF10: return Save();
        // Tab, other function keys, other control characters.
        default:
          break;
      }
    }
  }

 private:
  const FormField& Field() const { return fields_[current_]; }
  std::string& Text() { return texts_[current_]; }
  int First() const { return Field().column; }
  // A field of length 0 counts as one column, so Last() is never left of First(). Column 10 with
  // length 5 ends at 14.
  int Last() const { return Field().column + std::max(1, Field().length) - 1; }
  std::size_t Offset() const { return static_cast<std::size_t>(column_ - First()); }
  bool IsLastField() const { return current_ + 1 == fields_.size(); }

  void GoTo(std::size_t field) {
    current_ = field;
    column_ = First();
  }

  void DrawField(std::size_t i) {
    const FormField& field = fields_[i];
    for (int k = 0; k < field.length; ++k) {
      pc_.screen.WriteAt(field.row, field.column + k,
                         std::string_view(texts_[i]).substr(static_cast<std::size_t>(k), 1));
    }
  }

  void Type(char ch) {
    if (!KindAllows(Field().kind, ch)) {
      Beep(pc_);
      return;
    }
    std::string& text = Text();
    // A field of length 0 has an empty text with no character to replace.
    if (text.empty()) return;
    if (insert_) {
      text.insert(Offset(), 1, ch);
      // Inserting pushes the last character out: X at offset 1 turns "ABCDE" into "AXBCD".
      text.resize(static_cast<std::size_t>(Field().length));
      DrawField(current_);
    } else {
      text[Offset()] = ch;
      pc_.screen.WriteAt(Field().row, column_, std::string(1, ch));
    }
    // In the last column the cursor stays, so further typing keeps changing that cell.
    if (column_ < Last()) ++column_;
  }

  void DeleteAtCursor() {
    std::string& text = Text();
    if (text.empty()) return;
    text.erase(Offset(), 1);
    // The blank restores the length: deleting at offset 1 turns "ABCDE" into "ACDE ".
    text.push_back(' ');
    DrawField(current_);
  }

  // Goes to the first character that is not blank, or to the first column of a blank field.
  void Home() {
    const std::size_t firstUsed = Text().find_first_not_of(' ');
    column_ = firstUsed == std::string::npos ? First() : First() + static_cast<int>(firstUsed);
  }

  void End() {
    const std::size_t lastUsed = Text().find_last_not_of(' ');
    // Goes just behind the text: "AB   " from column 10 gives 12. A full field stops at its last
    // column, and a blank one goes there too.
    column_ = lastUsed == std::string::npos ? Last() : std::min(Last(), First() + static_cast<int>(lastUsed) + 1);
  }

  EditOutcome Save() {
    for (std::string& text : texts_) {
      // Zero bytes become blanks before trimming, so those at the end are removed as well.
      std::replace(text.begin(), text.end(), '\0', ' ');
      text = TrimRight(text);
    }
    pc_.screen.ShowCursor(false);
    return EditOutcome::Saved;
  }

  Pc& pc_;
  const std::vector<FormField>& fields_;
  std::vector<std::string>& texts_;
  Colour foreground_;
  Colour background_;
  std::size_t current_ = 0;
  // A screen column, not an offset into the text; GoTo sets it to the field's start.
  int column_ = 1;
  bool insert_ = false;
};

}  // namespace

EditOutcome EditFields(Pc& pc, const std::vector<FormField>& fields, std::vector<std::string>& texts,
                       Colour editForeground, Colour editBackground) {
  return Editor(pc, fields, texts, editForeground, editBackground).Run();
}
