#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

using Bytes = std::vector<std::uint8_t>;

enum class AssetKind { RawBytes, NodeTemplate, Texture, AudioClip };

// A loaded resource shared by everyone who uses it; the store drops its own reference when
// nothing else holds one (ResourceStore::UnloadUnusedAssets).
class Asset {
  public:
    explicit Asset(std::string sourcePath) : sourcePath_(std::move(sourcePath)) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    virtual AssetKind Kind() const = 0;
    // The file (or bundle entry) the asset was read from, for messages.
    const std::string& SourcePath() const { return sourcePath_; }

  private:
    std::string sourcePath_;
};

// Checked downcast: null when `asset` is null or of another type.
template <typename T>
std::shared_ptr<T> AssetCast(const std::shared_ptr<Asset>& asset) {
    return std::dynamic_pointer_cast<T>(asset);
}

// Raw bytes, as the game tables are packed.
class BytesAsset final : public Asset {
  public:
    BytesAsset(std::string sourcePath, Bytes data)
        : Asset(std::move(sourcePath)), data_(std::move(data)) {}
    AssetKind Kind() const override { return AssetKind::RawBytes; }
    const Bytes& Data() const { return data_; }
    std::string_view Text() const {
        return {reinterpret_cast<const char*>(data_.data()), data_.size()};
    }

  private:
    Bytes data_;
};

// An encoded picture or sound kept as its file bytes. Whoever draws or plays it decodes it on
// first use through DecodeOnce, which keeps the decoded form beside the bytes.
class EncodedMediaAsset : public Asset {
  public:
    EncodedMediaAsset(std::string sourcePath, Bytes encoded)
        : Asset(std::move(sourcePath)), encoded_(std::move(encoded)) {}

    const Bytes& EncodedBytes() const { return encoded_; }

    // `decode(bytes, sourcePath)` returns std::shared_ptr<const Decoded>; later calls asking
    // for the same Decoded type return the kept result. A throwing decoder keeps nothing.
    template <typename Decoded, typename Decoder>
    std::shared_ptr<const Decoded> DecodeOnce(Decoder&& decode) const {
        using Kept = std::shared_ptr<const Decoded>;
        if (auto* kept = std::any_cast<Kept>(&decoded_))
            return *kept;
        Kept result = decode(encoded_, SourcePath());
        decoded_ = result;
        return result;
    }

    bool IsDecoded() const { return decoded_.has_value(); }

  private:
    Bytes encoded_;
    mutable std::any decoded_;
};

// A PNG picture; its size is read from the header at load time.
class TextureAsset final : public EncodedMediaAsset {
  public:
    TextureAsset(std::string sourcePath, Bytes encoded, int width, int height)
        : EncodedMediaAsset(std::move(sourcePath), std::move(encoded)),
          width_(width),
          height_(height) {}
    AssetKind Kind() const override { return AssetKind::Texture; }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    int width_;
    int height_;
};

enum class AudioFormat { Ogg, Wav };

// An Ogg Vorbis or WAV sound.
class AudioClipAsset final : public EncodedMediaAsset {
  public:
    AudioClipAsset(std::string sourcePath, Bytes encoded, AudioFormat format)
        : EncodedMediaAsset(std::move(sourcePath), std::move(encoded)), format_(format) {}
    AssetKind Kind() const override { return AssetKind::AudioClip; }
    AudioFormat Format() const { return format_; }

  private:
    AudioFormat format_;
};

}  // namespace eng
