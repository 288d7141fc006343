/*
 * Turns a sprite's name, type and size into draw commands. The name is looked up in one source
 * shared by all sprites, and Emit then builds one image, a partly filled image or a grid of up to
 * nine images from the frame it gets. The frame is looked up anew on each use and not stored in
 * the sprite, so replacing the source needs only a UI change mark. Setters mark a change only when
 * the value differs.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <set>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/NodeTemplate.h"
#include "engine/ui/FieldEnums.h"
#include "engine/ui/UIChanges.h"

namespace eng {
namespace {

const EnumNames<Sprite::Type> kTypeNames = {
    {"Simple", Sprite::Type::Simple},
    {"Sliced", Sprite::Type::Sliced},
    {"Filled", Sprite::Type::Filled},
};

const EnumNames<Sprite::FillDirection> kFillNames = {
    {"Horizontal", Sprite::FillDirection::Horizontal},
    {"Vertical", Sprite::FillDirection::Vertical},
};

// The names already warned about live beside the source, because they are only meaningful for that
// source.
struct SourceState {
    std::shared_ptr<SpriteSource> source;
    std::set<std::string, std::less<>> reported;
};

// Built on first use, so it is ready even if other static initialisation asks for it.
SourceState& State() {
    static SourceState state;
    return state;
}

void PushImage(const WidgetDrawContext& context, const SpriteFrame& frame, const UIRect& rect,
               const UvRect& uv, const Color& color) {
    // Drops parts without area, such as a fill of 0 or the collapsed middle of a small sliced
    // sprite.
    if (rect.Width() <= 0.0f || rect.Height() <= 0.0f)
        return;
    DrawCommand cmd;
    cmd.type = DrawCommand::Type::Image;
    cmd.quad = context.ToScreen(rect);
    cmd.texture = frame.texture;
    cmd.uv = uv;
    cmd.color = color;
    context.out->commands.push_back(std::move(cmd));
}

// Three stops along one axis: the borders shrink together when the widget is smaller.
void Stops(float a0, float a1, float border0, float border1, float out[4]) {
    const float length = a1 - a0;
    float scale = 1.0f;
    // Borders of 20 and 20 on a length of 30 are scaled by 0.75, giving stops 0, 15, 15, 30.
    // Without this the inner stops would cross and the corners overlap. The second test keeps the
    // division from meeting a zero sum.
    if (border0 + border1 > length && border0 + border1 > 0.0f) {
        scale = length / (border0 + border1);
    }
    out[0] = a0;
    out[1] = a0 + border0 * scale;
    out[2] = a1 - border1 * scale;
    out[3] = a1;
}

}  // namespace

const SpriteFrame* MapSpriteSource::Find(std::string_view name) {
    auto it = frames_.find(name);
    // The pointer leads to the entry inside the map, not to a copy, so it must not be used after
    // that entry is removed.
    return it == frames_.end() ? nullptr : &it->second;
}

void Sprite::SetSource(std::shared_ptr<SpriteSource> source) {
    State().source = std::move(source);
    // Forgetting the reported names lets a name that is missing from the new source be warned
    // about again.
    State().reported.clear();
    UIChanges::Mark();
}

SpriteSource* Sprite::Source() {
    return State().source.get();
}

void Sprite::SetSpriteName(std::string name) {
    if (name == spriteName_)
        return;
    spriteName_ = std::move(name);
    UIChanges::Mark();
}

void Sprite::SetType(Type type) {
    if (type == type_)
        return;
    type_ = type;
    UIChanges::Mark();
}

void Sprite::SetFillDirection(FillDirection direction) {
    if (direction == fillDirection_)
        return;
    fillDirection_ = direction;
    UIChanges::Mark();
}

void Sprite::SetFillAmount(float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == fillAmount_)
        return;
    fillAmount_ = amount;
    UIChanges::Mark();
}

const SpriteFrame* Sprite::Frame() const {
    if (spriteName_.empty())
        return nullptr;
    SourceState& state = State();
    const SpriteFrame* frame = state.source ? state.source->Find(spriteName_) : nullptr;
    // The insert succeeds only the first time, so an unknown name is logged once per source
    // instead of on each draw. A missing source counts as an unknown name too.
    if (!frame && state.reported.insert(spriteName_).second) {
        Log::Warning("Sprite: unknown sprite name \"" + spriteName_ + "\"");
    }
    return frame;
}

void Sprite::MakePixelPerfect() {
    if (const SpriteFrame* frame = Frame())
        SetSize(frame->width, frame->height);
}

void Sprite::Emit(const WidgetDrawContext& context) const {
    if (spriteName_.empty())
        return;
    const Color color = DrawColor(context.groupAlpha);
    UIRect rect = LocalRect();
    const SpriteFrame* frame = Frame();
    // An unknown name still shows as a plain rectangle in the widget's colour, unlike an empty
    // name, which draws nothing.
    if (!frame) {
        DrawCommand cmd;
        cmd.type = DrawCommand::Type::Fill;
        cmd.quad = context.ToScreen(rect);
        cmd.color = color;
        context.out->commands.push_back(std::move(cmd));
        return;
    }
    UvRect uv = frame->uv;
    switch (type_) {
        case Type::Simple:
            PushImage(context, *frame, rect, uv, color);
            return;
        case Type::Filled:
            if (fillDirection_ == FillDirection::Horizontal) {
                // Rectangle and texture range are cut by the same share, so the picture is
                // uncovered rather than squeezed. At 0.25 a rectangle 0..200 ends at 50, and u
                // 0..1 ends at 0.25.
                rect.x1 = rect.x0 + rect.Width() * fillAmount_;
                uv.u1 = uv.u0 + (uv.u1 - uv.u0) * fillAmount_;
            } else {
                rect.y1 = rect.y0 + rect.Height() * fillAmount_;
                // Filling grows from the bottom edge, which lies at v1 in the texture, so v0 is
                // the side that moves: at 0.25 a range 0..1 becomes 0.75..1.
                uv.v0 = uv.v1 - (uv.v1 - uv.v0) * fillAmount_;
            }
            PushImage(context, *frame, rect, uv, color);
            return;
        case Type::Sliced:
            break;
    }
    // Rows run bottom to top in design units and top to bottom in texture space.
    float xs[4];
    float ys[4];
    Stops(rect.x0, rect.x1, frame->borderLeft, frame->borderRight, xs);
    Stops(rect.y0, rect.y1, frame->borderBottom, frame->borderTop, ys);
    // Texture distance per unit of frame size, used to place the borders in the texture; a frame
    // without width gets 0 instead of a division by zero.
    const float du = frame->width > 0.0f ? (uv.u1 - uv.u0) / frame->width : 0.0f;
    const float dv = frame->height > 0.0f ? (uv.v1 - uv.v0) / frame->height : 0.0f;
    // Uses the unscaled borders, so when Stops shrinks them on screen the whole border picture is
    // still shown, only smaller.
    const float us[4] = {uv.u0, uv.u0 + frame->borderLeft * du, uv.u1 - frame->borderRight * du,
                         uv.u1};
    const float vs[4] = {uv.v1, uv.v1 - frame->borderBottom * dv, uv.v0 + frame->borderTop * dv,
                         uv.v0};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const UIRect part{xs[col], ys[row], xs[col + 1], ys[row + 1]};
            // The v stops start at the bottom, so the upper edge of a row is the next stop; that
            // is why row + 1 comes first here.
            const UvRect partUv{us[col], vs[row + 1], us[col + 1], vs[row]};
            PushImage(context, *frame, part, partUv, color);
        }
    }
}

// The comparisons repeat the member defaults, since a field left out of the output is read back as
// its default.
void Sprite::WriteFields(FieldWriter& out) const {
    WriteWidgetFields(out);
    if (!spriteName_.empty())
        out.Write("sprite", spriteName_);
    if (type_ != Type::Simple)
        WriteEnum(out, "type", type_, kTypeNames);
    if (fillDirection_ != FillDirection::Horizontal) {
        WriteEnum(out, "fillDirection", fillDirection_, kFillNames);
    }
    if (fillAmount_ != 1.0f)
        out.Write("fillAmount", fillAmount_);
}

void Sprite::Register() {
    ComponentRegistry::Register("Sprite", [](ComponentFields& f) {
        auto sprite = std::make_unique<Sprite>();
        sprite->ReadWidgetFields(f);
        f.Read("sprite", sprite->spriteName_);
        ReadEnum(f, "type", sprite->type_, kTypeNames);
        ReadEnum(f, "fillDirection", sprite->fillDirection_, kFillNames);
        f.Read("fillAmount", sprite->fillAmount_);
        // SetFillAmount clamps, but loading bypasses it and reports a value outside the range.
        if (sprite->fillAmount_ < 0.0f || sprite->fillAmount_ > 1.0f) {
            f.Fail("fillAmount", "must be within 0..1");
        }
        return sprite;
    });
}

}  // namespace eng
