#include "engine/ui/UIDrawList.h"

#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIChanges.h"
#include "engine/ui/Widget.h"

namespace eng {
namespace {

// A widget faded out only by its panel is laid out already and shows as soon as the panel
// fades in: its text and sprite pictures are listed for the renderer to make ready ahead (a
// texture widget is left out: it would load its picture before it is ever shown).
void AppendUpcoming(const UIEntry& entry, DrawList& out) {
    // Only for widgets faded out, so the casts stay off the path of every drawn widget.
    if (!dynamic_cast<const Label*>(entry.widget) && !dynamic_cast<const Sprite*>(entry.widget))
        return;
    DrawList emitted;
    WidgetDrawContext context;
    context.toScreen = entry.toScreen;
    context.groupAlpha = 0.0f;
    context.out = &emitted;
    // Rows scrolled out of their view would only spend the budget.
    if (entry.clipped) {
        const ScreenRect seen =
            Intersect(entry.clip, BoundingRect(context.ToScreen(entry.widget->LocalRect())));
        if (!(seen.width > 0.0f && seen.height > 0.0f))
            return;
    }
    entry.widget->Emit(context);
    for (DrawCommand& command : emitted.commands) {
        if (command.type == DrawCommand::Type::Text || command.type == DrawCommand::Type::Image)
            out.upcoming.push_back(std::move(command));
    }
}

}  // namespace

void AppendDrawCommands(const std::vector<UIEntry>& entries, DrawList& out) {
    for (const UIEntry& entry : entries) {
        switch (entry.kind) {
            case UIEntry::Kind::Widget: {
                const Widget* widget = entry.widget;
                const float ownAlpha = widget->Alpha() * widget->StateTint().a;
                if (ownAlpha * entry.groupAlpha <= 0.0f) {
                    if (ownAlpha > 0.0f)
                        AppendUpcoming(entry, out);
                    break;
                }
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
