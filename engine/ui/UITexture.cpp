/*
 * Draws one texture as an image quad, from an asset set by code or from a store path loaded on
 * first need. Texture, MakePixelPerfect, Prepare and Emit go through Resolve, which tries a given
 * path once and keeps the result. Prepare fits the widget's size to the texture's proportions, and
 * Emit then draws into the resulting rectangle. Setters that change the picture mark UIChanges, so
 * a redraw follows.
 */
#include "engine/ui/UITexture.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/NodeTemplate.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/FieldEnums.h"
#include "engine/ui/UIChanges.h"

namespace eng {
namespace {

// Used for both writing and reading, so a written aspect name can be read back.
const EnumNames<UITexture::Aspect> kAspectNames = {
    {"Free", UITexture::Aspect::Free},
    {"BasedOnWidth", UITexture::Aspect::BasedOnWidth},
    {"BasedOnHeight", UITexture::Aspect::BasedOnHeight},
};

bool SameUv(const UvRect& a, const UvRect& b) {
    return a.u0 == b.u0 && a.v0 == b.v0 && a.u1 == b.u1 && a.v1 == b.v1;
}

}  // namespace

// Clearing the path stops Resolve from loading an older one when the new texture is null, and
// keeps WriteFields from writing it.
void UITexture::SetTexture(std::shared_ptr<const TextureAsset> texture, std::string name) {
    texture_ = std::move(texture);
    name_ = std::move(name);
    path_.clear();
    pathTried_ = false;
    UIChanges::Mark();
}

void UITexture::SetTexturePath(std::string storePath) {
    // Resolve returns early while a texture is held, so the old one must go for the new path to
    // load.
    texture_.reset();
    // Copied before the next line moves storePath away.
    name_ = storePath;
    path_ = std::move(storePath);
    pathTried_ = false;
    UIChanges::Mark();
}

void UITexture::ClearTexture() {
    SetTexture(nullptr);
}

const std::shared_ptr<const TextureAsset>& UITexture::Texture() const {
    Resolve();
    return texture_;
}

void UITexture::Resolve() const {
    if (texture_ || path_.empty() || pathTried_)
        return;
    // Set before loading, so a path that fails is tried and logged once instead of at every draw;
    // setting a path again allows another try.
    pathTried_ = true;
    texture_ = AssetCast<TextureAsset>(ResourceStore::Main().Load(path_));
    if (!texture_)
        Log::Error("UITexture: no texture at \"" + path_ + "\"");
}

void UITexture::SetUv(const UvRect& uv) {
    if (SameUv(uv, uv_))
        return;
    uv_ = uv;
    UIChanges::Mark();
}

void UITexture::SetAspect(Aspect aspect) {
    if (aspect == aspect_)
        return;
    aspect_ = aspect;
    UIChanges::Mark();
}

// Without a texture the size stays as it was.
void UITexture::MakePixelPerfect() {
    Resolve();
    if (texture_) {
        SetSize(static_cast<float>(texture_->Width()), static_cast<float>(texture_->Height()));
    }
}

void UITexture::Prepare(const Mat4& toScreen) {
    (void)toScreen;
    Resolve();
    if (!texture_ || aspect_ == Aspect::Free || texture_->Width() <= 0 || texture_->Height() <= 0) {
        return;
    }
    // Height per unit of width, which the checks above keep above zero: a 200 x 100 texture gives
    // 0.5, so a width of 300 sets the height to 150, and a height of 150 sets the width to 300.
    const float ratio =
        static_cast<float>(texture_->Height()) / static_cast<float>(texture_->Width());
    if (aspect_ == Aspect::BasedOnWidth) {
        StoreSize(Width(), Width() * ratio);
    } else {
        StoreSize(Height() / ratio, Height());
    }
}

void UITexture::Emit(const WidgetDrawContext& context) const {
    Resolve();
    const UIRect rect = LocalRect();
    if (!texture_ || rect.Width() <= 0.0f || rect.Height() <= 0.0f)
        return;
    DrawCommand cmd;
    cmd.type = DrawCommand::Type::Image;
    cmd.quad = context.ToScreen(rect);
    cmd.texture = texture_;
    cmd.uv = uv_;
    cmd.color = DrawColor(context.groupAlpha);
    context.out->commands.push_back(std::move(cmd));
}

// A texture set by code has no path, so no "texture" field is written for it.
void UITexture::WriteFields(FieldWriter& out) const {
    WriteWidgetFields(out);
    if (!path_.empty())
        out.Write("texture", path_);
    if (!SameUv(uv_, UvRect{}))
        out.Write("uv", std::vector<float>{uv_.u0, uv_.v0, uv_.u1, uv_.v1});
    if (aspect_ != Aspect::Free)
        WriteEnum(out, "aspect", aspect_, kAspectNames);
}

void UITexture::Register() {
    ComponentRegistry::Register("UITexture", [](ComponentFields& f) {
        auto texture = std::make_unique<UITexture>();
        texture->ReadWidgetFields(f);
        std::string path;
        f.Read("texture", path);
        if (!path.empty()) {
            if (!IsSafeRelativePath(path))
                f.Fail("texture", "is not a store path: \"" + path + "\"");
            // Only the path is stored here; Resolve loads the picture later, so building a
            // template does not touch the store.
            texture->name_ = path;
            texture->path_ = std::move(path);
        }
        std::vector<float> uv;
        f.Read("uv", uv);
        // Tells a missing uv, which keeps the default rectangle, from an empty list, which fails
        // the count.
        if (f.Has("uv")) {
            if (uv.size() != 4)
                f.Fail("uv", "expects 4 numbers [u0, v0, u1, v1]");
            texture->uv_ = {uv[0], uv[1], uv[2], uv[3]};
        }
        ReadEnum(f, "aspect", texture->aspect_, kAspectNames);
        return texture;
    });
}

}  // namespace eng
