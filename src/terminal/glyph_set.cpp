/*
 * Works out in advance what to send for each of the 256 PC character bytes when the locale is not
 * UTF-8. ASCII goes out as it is; other glyphs try the locale, then the terminal's line-drawing
 * set, then a fixed ASCII substitute. The Painter in frame_writer.cpp reads the finished table and
 * switches character sets by its lineDrawing flags.
 */
#include "terminal/glyph_set.h"

#include "pc/cp437.h"

namespace {

struct Stand {
  char32_t glyph;
  char lineDrawing;  // its VT100 line-drawing letter, 0 for none
  char ascii;
};

// The glyphs of the PC's set that most locales lack, with what stands for
// them: the box lines by their single-line shapes.
constexpr Stand kStands[] = {
    {U'┌', 'l', '+'}, {U'╔', 'l', '+'}, {U'╒', 'l', '+'}, {U'╓', 'l', '+'}, {U'┐', 'k', '+'}, {U'╗', 'k', '+'},
    {U'╕', 'k', '+'}, {U'╖', 'k', '+'}, {U'└', 'm', '+'}, {U'╚', 'm', '+'}, {U'╘', 'm', '+'}, {U'╙', 'm', '+'},
    {U'┘', 'j', '+'}, {U'╝', 'j', '+'}, {U'╛', 'j', '+'}, {U'╜', 'j', '+'}, {U'├', 't', '+'}, {U'╠', 't', '+'},
    {U'╞', 't', '+'}, {U'╟', 't', '+'}, {U'┤', 'u', '+'}, {U'╣', 'u', '+'}, {U'╡', 'u', '+'}, {U'╢', 'u', '+'},
    {U'┬', 'w', '+'}, {U'╦', 'w', '+'}, {U'╤', 'w', '+'}, {U'╥', 'w', '+'}, {U'┴', 'v', '+'}, {U'╩', 'v', '+'},
    {U'╧', 'v', '+'}, {U'╨', 'v', '+'}, {U'┼', 'n', '+'}, {U'╬', 'n', '+'}, {U'╪', 'n', '+'}, {U'╫', 'n', '+'},
    {U'─', 'q', '-'}, {U'═', 'q', '='}, {U'│', 'x', '|'}, {U'║', 'x', '|'}, {U'░', 'a', ':'}, {U'▒', 'a', ':'},
    {U'▓', 'a', '#'}, {U'█', '0', '#'}, {U'▄', 0, ' '},   {U'▀', 0, ' '},   {U'▌', 0, ' '},   {U'▐', 0, ' '},
    {U'■', 0, '#'},   {U'°', 'f', 'o'}, {U'±', 'g', '+'}, {U'∙', '~', '.'}, {U'·', '~', '.'}, {U'≤', 'y', '<'},
    {U'≥', 'z', '>'}, {U'π', '{', 'n'}, {U'£', '}', 'L'}, {U'↑', 0, '^'},   {U'↓', 0, 'v'},   {U'←', 0, '<'},
    {U'→', 0, '>'},   {U'▲', 0, '^'},   {U'▼', 0, 'v'},   {U'►', 0, '>'},   {U'◄', 0, '<'},   {U'↕', 0, '|'},
    {U'↔', 0, '-'},   {U'•', 0, '*'},   {U'☺', 0, 'o'},   {U'☻', 0, 'o'},   {U'♥', 0, '*'},   {U'♦', 0, '*'},
    {U'♣', 0, '*'},   {U'♠', 0, '*'},   {U'⌂', 0, '^'},   {U'\u00A0', 0, ' '},
};

// The terminal's character for a VT100 line-drawing letter, or 0.
char InTerminal(std::string_view pairs, char letter) {
  // Steps by pairs, so a mapped character is not mistaken for a letter: in "lkq-", 'q' gives '-'
  // but 'k' gives 0. An odd last character is ignored.
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
    if (pairs[i] == letter) return pairs[i + 1];
  return 0;
}

}  // namespace

GlyphSet MakeGlyphSet(const std::function<std::string(char32_t)>& inLocale, const LineDrawing& lineDrawing) {
  GlyphSet set;
  set.enterLineDrawing = lineDrawing.enter;
  set.leaveLineDrawing = lineDrawing.leave;
  // Both strings are needed: without the one to leave, text after a line would still be drawn in
  // the line set.
  const bool canDraw = !lineDrawing.enter.empty() && !lineDrawing.leave.empty();
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t glyph = byte == 0 ? U' ' : kCp437[byte];
    std::string& text = set.text[byte];
    // Tests the glyph, not the byte, because a low byte can stand for a picture such as ☺, which
    // has to go through the steps below.
    if (glyph < 128) {
      text.assign(1, static_cast<char>(glyph));
      continue;
    }
    text = inLocale(glyph);
    if (!text.empty()) continue;
    // Stays for a glyph that kStands does not list.
    char stood = '?';
    for (const Stand& stand : kStands) {
      if (stand.glyph != glyph) continue;
      // For ═ the letter is 'q'; if the terminal does not map it, '=' is sent. ▄ has no letter and
      // becomes a blank at once.
      const char drawn = canDraw && stand.lineDrawing ? InTerminal(lineDrawing.pairs, stand.lineDrawing) : 0;
      // Set only when a mapped character was found, since an ASCII substitute must be sent outside
      // the line-drawing set.
      set.lineDrawing[byte] = drawn != 0;
      stood = drawn ? drawn : stand.ascii;
      break;
    }
    text.assign(1, stood);
  }
  return set;
}
