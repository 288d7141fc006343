#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Widget.h"

namespace eng {

// A texture resource drawn in the widget's rectangle, tinted by the widget colour. A template
// names the texture by store path ("texture"), loaded from ResourceStore::Main() when first
// drawn; code sets the asset itself.
class UITexture : public Cloneable<UITexture, Widget> {
  public:
    enum class Aspect {
        Free,
        // The height follows the width in the texture's proportions.
        BasedOnWidth,
        BasedOnHeight,
    };

    // `name` is what TextureName() reports (the resource name the game loaded it by).
    void SetTexture(std::shared_ptr<const TextureAsset> texture, std::string name = {});
    // Null when none is set or the store path could not be loaded.
    const std::shared_ptr<const TextureAsset>& Texture() const;
    const std::string& TextureName() const { return name_; }
    // Shows the texture at `storePath` of the main resource store, loaded when first needed.
    void SetTexturePath(std::string storePath);
    void ClearTexture();

    const UvRect& Uv() const { return uv_; }
    void SetUv(const UvRect& uv);
    Aspect GetAspect() const { return aspect_; }
    void SetAspect(Aspect aspect);

    // Takes the texture's size in pixels.
    void MakePixelPerfect() override;
    void Prepare(const Mat4& toScreen) override;
    void Emit(const WidgetDrawContext& context) const override;

    std::string_view TypeName() const override { return "UITexture"; }
    void WriteFields(FieldWriter& out) const override;
    static void Register();

  private:
    void Resolve() const;

    mutable std::shared_ptr<const TextureAsset> texture_;
    std::string name_;
    // A store path to load from when the texture is first needed.
    std::string path_;
    mutable bool pathTried_ = false;
    UvRect uv_;
    Aspect aspect_ = Aspect::Free;
};

}  // namespace eng
