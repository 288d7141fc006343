#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "game/tables/AbstractDataBase.h"
#include "game/tables/ThriftSerialize.h"

namespace game {

// A loader holding one decoded table wrapper, with lookup by row id.
template <class Table>
class TableDataBase : public AbstractDataBase {
  public:
    using Row = typename decltype(Table::Data)::value_type;

    void ParseData(std::span<const std::uint8_t> bytes) override {
        // Decoded aside, so a blob that fails half way leaves no partial table behind.
        Table fresh;
        ThriftSerialize::DeSerialize(fresh, bytes);
        m_Data = std::move(fresh);
        m_bLoaded = true;
        Index();
    }

    bool IsLoaded() const override { return m_bLoaded; }

    // The first row in table order with that id, or null.
    const Row* GetConfig(std::int32_t id) const {
        const auto& rows = m_Data.Data;
        // The index answers while the rows are the ones it was made from.
        if (rows.data() == indexedRows_ && rows.size() == indexedCount_) {
            const std::int64_t slot = static_cast<std::int64_t>(id) - firstId_;
            if (slot >= 0 && slot < static_cast<std::int64_t>(byId_.size())) {
                const std::uint32_t at = byId_[static_cast<std::size_t>(slot)];
                if (at != 0 && rows[at - 1].id == id)
                    return &rows[at - 1];
            }
        }
        for (const Row& row : rows) {
            if (row.id == id)
                return &row;
        }
        return nullptr;
    }
    Row* GetConfig(std::int32_t id) { return const_cast<Row*>(std::as_const(*this).GetConfig(id)); }

    Table m_Data;

  private:
    // Ids are small and dense in every table; a table with a wider spread is searched.
    static constexpr std::int64_t kMostSlotsPerRow = 8;
    static constexpr std::int64_t kFewestSlots = 1024;

    void Index() {
        const auto& rows = m_Data.Data;
        byId_.clear();
        indexedRows_ = rows.data();
        indexedCount_ = rows.size();
        if (rows.empty())
            return;
        const auto [low, high] = std::minmax_element(
            rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.id < b.id; });
        const std::int64_t span = static_cast<std::int64_t>(high->id) - low->id + 1;
        if (span > kFewestSlots + kMostSlotsPerRow * static_cast<std::int64_t>(rows.size()))
            return;
        firstId_ = low->id;
        byId_.assign(static_cast<std::size_t>(span), 0);
        // Walked backwards so the first row of a repeated id is the one kept.
        for (std::size_t i = rows.size(); i-- > 0;)
            byId_[static_cast<std::size_t>(rows[i].id - firstId_)] =
                static_cast<std::uint32_t>(i + 1);
    }

    bool m_bLoaded = false;
    // Row index + 1 by id - firstId_; 0 for an id no row has.
    std::vector<std::uint32_t> byId_;
    std::int64_t firstId_ = 0;
    const Row* indexedRows_ = nullptr;
    std::size_t indexedCount_ = 0;
};

}  // namespace game
