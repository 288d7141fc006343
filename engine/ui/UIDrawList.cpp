#include "engine/ui/UIDrawList.h"

#include "engine/core/World.h"
#include "engine/ui/UIChanges.h"
#include "engine/ui/Widget.h"

namespace eng {
namespace {

bool Same(const Color& a, const Color& b) {
    return a == b;
}

bool Same(const TextStyle& a, const TextStyle& b) {
    return a.size == b.size && a.bold == b.bold && Same(a.color, b.color) &&
           a.outline == b.outline && Same(a.outlineColor, b.outlineColor) &&
           a.outlineDistance == b.outlineDistance;
}

bool Same(const TextRun& a, const TextRun& b) {
    return a.utf8 == b.utf8 && a.origin == b.origin && Same(a.color, b.color) &&
           a.underline == b.underline;
}

}  // namespace

void AppendDrawCommands(const std::vector<UIEntry>& entries, DrawList& out) {
    for (const UIEntry& entry : entries) {
        switch (entry.kind) {
            case UIEntry::Kind::Widget: {
                const Widget* widget = entry.widget;
                if (widget->Alpha() * widget->StateTint().a * entry.groupAlpha <= 0.0f)
                    break;
                WidgetDrawContext context;
                context.toScreen = entry.toScreen;
                context.groupAlpha = entry.groupAlpha;
                context.out = &out;
                widget->Emit(context);
                break;
            }
            case UIEntry::Kind::HitArea:
                break;
            case UIEntry::Kind::PushClip: {
                DrawCommand cmd;
                cmd.type = DrawCommand::Type::PushClip;
                cmd.clip = entry.clip;
                out.commands.push_back(std::move(cmd));
                break;
            }
            case UIEntry::Kind::PopClip: {
                DrawCommand cmd;
                cmd.type = DrawCommand::Type::PopClip;
                out.commands.push_back(std::move(cmd));
                break;
            }
        }
    }
}

void BuildDrawList(const World& world, DrawList& out) {
    out.Clear();
    AppendDrawCommands(CollectUI(world), out);
}

bool SameDrawCommand(const DrawCommand& a, const DrawCommand& b) {
    if (a.type != b.type)
        return false;
    switch (a.type) {
        case DrawCommand::Type::Image:
            if (a.texture != b.texture || a.uv.u0 != b.uv.u0 || a.uv.v0 != b.uv.v0 ||
                a.uv.u1 != b.uv.u1 || a.uv.v1 != b.uv.v1) {
                return false;
            }
            [[fallthrough]];
        case DrawCommand::Type::Fill:
            return a.quad == b.quad && Same(a.color, b.color);
        case DrawCommand::Type::Text:
            if (a.runs.size() != b.runs.size() || !Same(a.style, b.style) || a.a != b.a ||
                a.b != b.b || a.c != b.c || a.d != b.d || a.tx != b.tx || a.ty != b.ty) {
                return false;
            }
            for (std::size_t i = 0; i < a.runs.size(); ++i) {
                if (!Same(a.runs[i], b.runs[i]))
                    return false;
            }
            return true;
        case DrawCommand::Type::PushClip:
            return a.clip == b.clip;
        case DrawCommand::Type::PopClip:
            return true;
    }
    return false;
}

bool SameDrawList(const DrawList& a, const DrawList& b) {
    if (!Same(a.clearColor, b.clearColor) || a.commands.size() != b.commands.size())
        return false;
    for (std::size_t i = 0; i < a.commands.size(); ++i) {
        if (!SameDrawCommand(a.commands[i], b.commands[i]))
            return false;
    }
    return true;
}

bool UIFrame::Update(const World& world) {
    const int next = 1 - current_;
    lists_[next].clearColor = lists_[current_].clearColor;
    BuildDrawList(world, lists_[next]);
    const std::uint64_t generation = UIChanges::Generation();
    changed_ =
        !built_ || generation != generation_ || !SameDrawList(lists_[next], lists_[current_]);
    // Building may itself mark changes (layout of new text); those are in this list already.
    generation_ = UIChanges::Generation();
    built_ = true;
    current_ = next;
    return changed_;
}

void UIFrame::SetClearColor(const Color& color) {
    lists_[0].clearColor = color;
    lists_[1].clearColor = color;
    changed_ = true;
    built_ = false;
}

}  // namespace eng
