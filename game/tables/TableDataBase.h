#pragma once

#include <cstdint>
#include <span>
#include <utility>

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
    }

    bool IsLoaded() const override { return m_bLoaded; }

    // The first row in table order with that id, or null.
    const Row* GetConfig(std::int32_t id) const {
        for (const Row& row : m_Data.Data) {
            if (row.id == id)
                return &row;
        }
        return nullptr;
    }
    Row* GetConfig(std::int32_t id) { return const_cast<Row*>(std::as_const(*this).GetConfig(id)); }

    Table m_Data;

  private:
    bool m_bLoaded = false;
};

}  // namespace game
