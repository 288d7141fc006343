/*
 * Breaks styled text into lines and places it as runs, and holds the process-wide measurer and
 * text scale. LayoutText has Tokenize cut the spans into tokens, feeds them in order to a
 * LineBreaker, which measures and packs them into lines, then drops the lines over the limits and
 * aligns the rest. Pieces carry the index of their span all the way through, which is how runs get
 * their colour and underline back. Measurer and scale share one state with a generation counter,
 * raised when the measurer is set or the scale changes.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/ui/UIChanges.h"

namespace eng {
namespace {

// Length of the UTF-8 sequence that starts with `lead`; 1 for a stray byte.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    // Continuation bytes (0x80 to 0xBF) and leads from 0xF8 up land here, so a walk over malformed
    // text still moves on by one byte.
    return 1;
}

// Needs i + length to lie within `s`; callers cut the length to what is left. Continuation bytes
// are masked, not checked. The bytes E3 81 82 give 3 << 12 | 1 << 6 | 2 = 0x3042. A sequence cut
// off after its first byte comes with length 1 and yields that raw byte.
std::uint32_t DecodeAt(std::string_view s, std::size_t i, std::size_t length) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    switch (length) {
        case 2:
            return ((byte(0) & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
        case 3:
            return ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
        case 4:
            return ((byte(0) & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) |
                   ((byte(2) & 0x3Fu) << 6) | (byte(3) & 0x3Fu);
        default:
            return byte(0);
    }
}

// Scripts written without spaces: a line may break before and after each of these characters.
bool BreaksAnywhere(std::uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x3FFFF);
}

// Japanese and Chinese line-breaking rules: closing brackets, punctuation, the long vowel mark,
// iteration marks and small kana never start a line.
bool NeverStartsALine(std::uint32_t cp) {
    static constexpr std::u32string_view kChars =
        U")]}»’”、。，．・：；！？‼⁇⁈⁉〉》」』】〕〗〙〟｠）］｝｣"
        U"ー〜～゠‐–ヽヾゝゞ々〻％‰℃"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
        U"ｧｨｩｪｫｬｭｮｯｰ";
    // The range holds the small katakana extensions, which the list above leaves out.
    return (cp >= 0x31F0 && cp <= 0x31FF) ||
           kChars.find(static_cast<char32_t>(cp)) != std::u32string_view::npos;
}

// Opening brackets never end a line.
bool NeverEndsALine(std::uint32_t cp) {
    // Besides brackets the list has the full-width dollar and yen signs, which keeps an amount on
    // the line of its sign.
    static constexpr std::u32string_view kChars = U"([{«‘“〈《「『【〔〖〘〝｟（［｛｢＄￥";
    return kChars.find(static_cast<char32_t>(cp)) != std::u32string_view::npos;
}

// Whether a line may break between two neighbouring characters that are not spaces.
bool MayBreakBetween(std::uint32_t before, std::uint32_t after) {
    // The prohibitions win over BreaksAnywhere: "あい" may break in the middle, "あ。" may not. Two
    // Latin letters never break, but a Latin letter next to a kana may.
    if (NeverStartsALine(after) || NeverEndsALine(before))
        return false;
    return BreaksAnywhere(before) || BreaksAnywhere(after);
}

enum class TokenKind { Word, Space, Newline };

struct Piece {
    int span;
    std::string text;
    float width = 0.0f;
};

// What a line never breaks inside: a word, a glued group of CJK characters, a run of spaces.
// A token may cross markup spans.
struct Token {
    TokenKind kind;
    std::vector<Piece> pieces;
    // Compared with the next character by MayBreakBetween to decide whether that one joins this
    // token.
    std::uint32_t lastCodePoint = 0;
    bool hasDigit = false;
    bool hasLetter = false;

    void Append(int span, std::string_view text) {
        // Text of one span stays in one piece, so it is measured as a whole; a change of span
        // opens the next piece.
        if (pieces.empty() || pieces.back().span != span)
            pieces.push_back({span, {}, 0.0f});
        pieces.back().text.append(text);
    }
    // Counts such as "1200/5000" or "3/10": broken, they read as other numbers.
    bool IsNumber() const { return hasDigit && !hasLetter; }
};

// The token list runs on across spans, so a word that begins in span 0 and ends in span 1 is one
// token with two pieces and cannot be torn at the colour change.
std::vector<Token> Tokenize(const std::vector<MarkupSpan>& spans) {
    std::vector<Token> tokens;
    for (int s = 0; s < static_cast<int>(spans.size()); ++s) {
        const std::string& text = spans[s].text;
        std::size_t i = 0;
        while (i < text.size()) {
            const std::size_t len =
                std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
            const std::uint32_t cp = DecodeAt(text, i, len);
            const std::string_view ch(text.data() + i, len);
            i += len;
            // Dropped before any token is touched, so "\r\n" counts as one line break.
            if (cp == '\r')
                continue;
            if (cp == '\n') {
                tokens.push_back({TokenKind::Newline, {}, cp});
                continue;
            }
            const TokenKind kind = (cp == ' ' || cp == '\t') ? TokenKind::Space : TokenKind::Word;
            Token* last = tokens.empty() ? nullptr : &tokens.back();
            // A run of spaces is always one token. A newline token matches neither kind, so
            // nothing is ever joined to it.
            const bool joins =
                last && last->kind == kind &&
                (kind == TokenKind::Space || !MayBreakBetween(last->lastCodePoint, cp));
            if (!joins) {
                tokens.push_back({kind, {}, cp});
                // The pointer is taken again because push_back may have moved the tokens.
                last = &tokens.back();
            }
            last->Append(s, ch);
            last->lastCodePoint = cp;
            if (kind == TokenKind::Word) {
                const bool digit = cp >= '0' && cp <= '9';
                last->hasDigit = last->hasDigit || digit;
                // Anything but digits and these signs counts as a letter: "12%" remains a number,
                // "3x" does not.
                last->hasLetter =
                    last->hasLetter || (!digit && cp != '/' && cp != '.' && cp != ',' &&
                                        cp != ':' && cp != '%' && cp != '+' && cp != '-');
            }
        }
    }
    return tokens;
}

struct Line {
    std::vector<Piece> pieces;
    float width = 0.0f;
};

// Packs tokens greedily into lines: call Add for each token in order, then Finish once, which
// moves the lines out. Spaces wait in pending_ until a word follows on the same line. The measurer
// and style are held by reference and must outlive the breaker.
class LineBreaker {
  public:
    LineBreaker(TextMeasurer& measurer, const TextStyle& style, float wrap)
        : measurer_(measurer), style_(style), wrap_(wrap) {}

    void Add(Token token) {
        if (token.kind == TokenKind::Newline) {
            // Commits even an empty line, so "a\n\nb" gives three lines with a blank one between.
            Commit();
            endsWithNewline_ = true;
            return;
        }
        endsWithNewline_ = false;
        float width = 0.0f;
        for (Piece& piece : token.pieces) {
            piece.width = Width(piece.text);
            width += piece.width;
        }
        if (token.kind == TokenKind::Space) {
            for (Piece& piece : token.pieces)
                pending_.push_back(std::move(piece));
            pendingWidth_ += width;
            return;
        }
        // With wrap 100, a line of 60, waiting spaces of 5 and a word of 40, the sum of 105 starts
        // a new line and the spaces vanish. On an empty line the spaces are taken instead, which
        // keeps an indent at the start of the text or after '\n'.
        if (wrap_ > 0.0f && !current_.pieces.empty() &&
            current_.width + pendingWidth_ + width > wrap_) {
            Commit();
        } else {
            TakePending();
        }
        // A number too wide for any line stays whole and overflows rather than change its value.
        if (wrap_ > 0.0f && width > wrap_ && !token.IsNumber()) {
            AddByCharacter(token);
        } else {
            for (Piece& piece : token.pieces)
                Append(std::move(piece));
        }
    }

    std::vector<Line> Finish() {
        // The flag gives "a\n" its second, empty line; text without any token gives no lines at
        // all.
        if (!current_.pieces.empty() || !pending_.empty() || endsWithNewline_) {
            // Spaces at the very end of the text are kept and count in the line's width, unlike
            // those before a break.
            TakePending();
            Commit();
        }
        return std::move(lines_);
    }

  private:
    float Width(const std::string& text) { return measurer_.Measure(text, style_).x; }

    void Append(Piece piece) {
        current_.width += piece.width;
        current_.pieces.push_back(std::move(piece));
    }

    void TakePending() {
        for (Piece& p : pending_)
            Append(std::move(p));
        pending_.clear();
        pendingWidth_ = 0.0f;
    }

    // Spaces waiting at the end of a line are dropped: they would only push the alignment off.
    void Commit() {
        lines_.push_back(std::move(current_));
        // Moving leaves the old width behind; without this reset the next line would start out
        // partly full.
        current_ = {};
        pending_.clear();
        pendingWidth_ = 0.0f;
    }

    // A word wider than the line: broken between characters, never before one that may not
    // start a line.
    void AddByCharacter(const Token& token) {
        // Carried across pieces, so the line-start and line-end rules also hold where the markup
        // changes inside the word.
        std::uint32_t previous = 0;
        for (const Piece& piece : token.pieces) {
            const std::string& text = piece.text;
            std::size_t i = 0;
            while (i < text.size()) {
                const std::size_t len =
                    std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
                const std::uint32_t cp = DecodeAt(text, i, len);
                std::string ch = text.substr(i, len);
                const float width = Width(ch);
                // With wrap 30 and characters 10 wide, seven letters break as 3, 3 and 1. The test
                // for an empty line lets a character wider than the wrap stand alone instead of
                // committing blank lines. Where a rule forbids the break, the line overflows.
                if (!current_.pieces.empty() && current_.width + width > wrap_ &&
                    !NeverStartsALine(cp) && !NeverEndsALine(previous))
                    Commit();
                Append({piece.span, std::move(ch), width});
                previous = cp;
                i += len;
            }
        }
    }

    TextMeasurer& measurer_;
    const TextStyle& style_;
    float wrap_;
    std::vector<Line> lines_;
    Line current_;
    std::vector<Piece> pending_;
    float pendingWidth_ = 0.0f;
    bool endsWithNewline_ = false;
};

struct MeasurerState {
    std::shared_ptr<TextMeasurer> measurer;
    std::uint64_t generation = 1;
    float textScale = 1.0f;
};

// A function-local static is built on first use, so code running during static initialisation can
// reach it too.
MeasurerState& State() {
    static MeasurerState state;
    return state;
}

}  // namespace

TextLayout LayoutText(const std::vector<MarkupSpan>& spans, const TextStyle& style,
                      TextMeasurer& measurer, const TextLayoutOptions& options) {
    LineBreaker breaker(measurer, style, options.wrapWidth);
    for (Token& token : Tokenize(spans))
        breaker.Add(std::move(token));
    std::vector<Line> lines = breaker.Finish();

    TextLayout out;
    out.lineHeight = measurer.LineHeight(style);
    std::size_t keep = lines.size();
    if (options.maxLines > 0)
        keep = std::min(keep, static_cast<std::size_t>(options.maxLines));
    if (options.maxHeight > 0.0f && out.lineHeight > 0.0f) {
        // A height of 70 with lines of 25 fits 2 lines; a height of 10 fits 0, which the next line
        // raises to 1.
        const auto fit = static_cast<std::size_t>(std::floor(options.maxHeight / out.lineHeight));
        keep = std::min(keep, std::max<std::size_t>(fit, 1));
    }
    out.truncated = keep < lines.size();
    lines.resize(keep);

    float widest = 0.0f;
    // Runs after the cut, so a dropped long line does not widen the block.
    for (const Line& line : lines)
        widest = std::max(widest, line.width);
    const float box = options.wrapWidth > 0.0f ? options.wrapWidth : widest;
    out.width = widest;
    out.lineCount = static_cast<int>(lines.size());
    out.height = out.lineHeight * static_cast<float>(out.lineCount);

    for (int row = 0; row < out.lineCount; ++row) {
        const Line& line = lines[row];
        float x = 0.0f;
        if (options.alignment == TextAlignment::Center)
            x = (box - line.width) * 0.5f;
        if (options.alignment == TextAlignment::Right)
            x = box - line.width;
        const float y = out.lineHeight * static_cast<float>(row);
        // Reset for each row, so a span that continues on the next line starts a new run there. A
        // blank line makes no run but still takes its height.
        int lastSpan = -1;
        for (const Piece& piece : line.pieces) {
            // Joins words, spaces and single characters of one span into one run, placed at the x
            // of its first piece.
            if (piece.span == lastSpan) {
                out.runs.back().utf8 += piece.text;
            } else {
                const MarkupSpan& span = spans[piece.span];
                out.runs.push_back(
                    {piece.text, {x, y}, span.color.value_or(style.color), span.underline});
                // Pushed together with the run, so both vectors keep the same index.
                out.markupColor.push_back(span.color.has_value());
                lastSpan = piece.span;
            }
            x += piece.width;
        }
    }
    return out;
}

// With the default factors, four code points at size 20 measure 40 by 25. A '\n' counts as a
// character like any other.
Vec2 FixedWidthMeasurer::Measure(const std::string& utf8, const TextStyle& style) {
    return {static_cast<float>(CountCodePoints(utf8)) * style.size * advance_,
            style.size * lineHeight_};
}

void UIText::SetMeasurer(std::shared_ptr<TextMeasurer> measurer) {
    State().measurer = std::move(measurer);
    InvalidateLayouts();
}

// The reference may dangle after the next SetMeasurer, which gives up the state's hold on the old
// measurer; fetch it anew instead of storing it.
TextMeasurer& UIText::Measurer() {
    static FixedWidthMeasurer fallback;
    TextMeasurer* m = State().measurer.get();
    return m ? *m : fallback;
}

std::uint64_t UIText::Generation() {
    return State().generation;
}

// Both steps matter: the new generation makes kept layouts stale, and the mark reports that the UI
// changed.
void UIText::InvalidateLayouts() {
    ++State().generation;
    UIChanges::Mark();
}

float UIText::TextScale() {
    return State().textScale;
}

void UIText::SetTextScale(float scale) {
    // Clamped before the comparison, so setting 0.5 while the scale is 1 invalidates nothing.
    scale = std::max(1.0f, scale);
    if (scale == State().textScale)
        return;
    State().textScale = scale;
    InvalidateLayouts();
}

// Steps through the text just as Tokenize does, with the same cut at the end, so both agree on
// what one character is.
int CountCodePoints(std::string_view utf8) {
    int count = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        i += std::min(SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        ++count;
    }
    return count;
}

}  // namespace eng
