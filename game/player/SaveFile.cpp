/*
 * Turns SaveContents into a flat run of 32-bit integers and back. Encode and Decode walk the
 * fields in the same fixed order, and since the bytes carry no field names or version, a change to
 * one has to be mirrored in the other. Writer appends and Reader advances a position; Reader
 * throws BadSave on short or implausible data, which Decode catches and hands back as the problem
 * text.
 */
#include "game/player/SaveFile.h"

#include <stdexcept>

namespace game {
namespace {

class Writer {
  public:
    void I32(std::int32_t value) {
        // Unsigned bits make the shifts plain for negative values too. The lowest byte goes out
        // first, so 258 becomes 02 01 00 00.
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
    std::vector<std::uint8_t> bytes;
};

// A read past the end or a bad count; its text says what was wrong.
class BadSave : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::int32_t I32(const char* what) {
        // The position never passes the end, so this unsigned subtraction cannot wrap round;
        // comparing at_ + 4 is not needed.
        if (bytes_.size() - at_ < 4) {
            throw BadSave("the file is " + std::to_string(bytes_.size()) +
                          " bytes long and ends before " + what + " at byte " +
                          std::to_string(at_));
        }
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<std::uint32_t>(bytes_[at_ + i]) << (8 * i);
        at_ += 4;
        return static_cast<std::int32_t>(bits);
    }

    // A list count whose entries of `entryInts` values each all lie within the file.
    std::size_t Count(const char* list, std::size_t entryInts) {
        // Kept from before the read, because I32 moves the position on and the messages should
        // point at the count itself.
        const std::size_t countAt = at_;
        const std::int32_t count = I32((std::string("the ") + list + " count").c_str());
        const std::string where = " at byte " + std::to_string(countAt);
        if (count < 0)
            throw BadSave(std::string("the ") + list + " count " + std::to_string(count) + where +
                          " is negative");
        if (count > SaveFile::kMaxListEntries)
            throw BadSave(std::string("the ") + list + " count " + std::to_string(count) + where +
                          " is larger than " + std::to_string(SaveFile::kMaxListEntries));
        // The range checks come first, so the count is between 0 and kMaxListEntries here and the
        // product stays small. Three heroes of three values need 3 * 3 * 4 = 36 bytes, and a list
        // that promises more than is left is refused before an entry is read.
        const std::size_t need = static_cast<std::size_t>(count) * entryInts * 4;
        if (bytes_.size() - at_ < need) {
            throw BadSave("the file is " + std::to_string(bytes_.size()) +
                          " bytes long, too short for " + std::to_string(count) + " " + list +
                          " entries from byte " + std::to_string(at_));
        }
        return static_cast<std::size_t>(count);
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

}  // namespace

std::vector<std::uint8_t> SaveFile::Encode(const SaveContents& contents) {
    Writer out;
    out.I32(contents.baseRandom);
    out.I32(contents.goldAmount);
    out.I32(static_cast<std::int32_t>(contents.heroes.size()));
    for (const HeroData& hero : contents.heroes) {
        out.I32(hero.ID);
        out.I32(hero.Level);
        out.I32(hero.Score);
    }
    out.I32(static_cast<std::int32_t>(contents.stages.size()));
    for (const StageData& stage : contents.stages) {
        out.I32(stage.ID);
        out.I32(stage.Score);
    }
    out.I32(static_cast<std::int32_t>(contents.skills.size()));
    for (const SkillData& skill : contents.skills) {
        out.I32(skill.ID);
        out.I32(skill.Level);
    }
    out.I32(static_cast<std::int32_t>(contents.selectSkills.size()));
    for (std::int32_t id : contents.selectSkills)
        out.I32(id);
    out.I32(contents.battleHeroId);
    // Written without a count: the array's fixed size is part of the layout, so a different
    // kChengjiuCount shifts the values behind it.
    for (std::int32_t counter : contents.chengjiu)
        out.I32(counter);
    out.I32(contents.teachId);
    out.I32(contents.level);
    // A member of a local is not moved by a plain return, so the move spares a copy of the whole
    // buffer.
    return std::move(out.bytes);
}

SaveFile::Decoded SaveFile::Decode(std::span<const std::uint8_t> bytes) {
    Decoded result;
    Reader in(bytes);
    SaveContents c;
    try {
        c.baseRandom = in.I32("the gold mask");
        c.goldAmount = in.I32("the gold");
        // Count runs once, in the loop's start, and its second argument must equal the number of
        // I32 reads in the body.
        for (std::size_t n = in.Count("hero", 3); n > 0; --n) {
            HeroData hero;
            hero.ID = in.I32("a hero id");
            hero.Level = in.I32("a hero level");
            hero.Score = in.I32("a hero score");
            c.heroes.push_back(hero);
        }
        for (std::size_t n = in.Count("stage", 2); n > 0; --n) {
            StageData stage;
            stage.ID = in.I32("a stage id");
            stage.Score = in.I32("a stage score");
            c.stages.push_back(stage);
        }
        for (std::size_t n = in.Count("skill", 2); n > 0; --n) {
            SkillData skill;
            skill.ID = in.I32("a skill id");
            skill.Level = in.I32("a skill level");
            c.skills.push_back(skill);
        }
        for (std::size_t n = in.Count("chosen skill", 1); n > 0; --n)
            c.selectSkills.push_back(in.I32("a chosen skill id"));
        c.battleHeroId = in.I32("the hero chosen for the next run");
        for (std::int32_t& counter : c.chengjiu)
            counter = in.I32("an achievement counter");
        c.teachId = in.I32("the tutorial flag");
        c.level = in.I32("the run count");
    } catch (const BadSave& e) {
        result.problem = e.what();
        return result;
    }
    // Set only after the last value was read, so a file that fails halfway gives a problem and no
    // partly filled contents.
    result.contents = std::move(c);
    return result;
}

}  // namespace game
