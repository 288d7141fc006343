#!/usr/bin/env bash
# Builds the game's libraries for WebAssembly from Debian source packages into a prefix that
# later builds reuse: build-deps.sh CACHE_DIR [JOBS]. A finished library leaves a stamp; a
# second run skips what is stamped.
set -euo pipefail
cache=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=${2:-3}
prefix=$cache/prefix
src=$cache/src
stamps=$cache/stamps
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$src" "$stamps"

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/web/emsdk-env.sh
source "$here/emsdk-env.sh"

# A private apt configuration that adds the source lists, leaving the system's alone.
apt_dir=$cache/apt
apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Debug::NoLocking=1"
)
# Source lines for the archive the system installs from: its URIs (security updates aside) with
# the release's own suite.
system_source_list() {
  local codename uris
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  uris=$( (grep -h '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | cut -d: -f2-
    grep -h '^deb ' /etc/apt/sources.list 2>/dev/null | awk '{print $2}') |
    tr ' ' '\n' | grep -v -e '^$' -e security | sort -u)
  if [ -z "$uris" ]; then
    echo "build-deps: the system's apt configuration names no archive to fetch sources from" >&2
    exit 1
  fi
  for uri in $uris; do
    echo "deb-src $uri $codename main"
  done
}

source_lists_ready() {
  ls "$apt_dir"/lists/*_source_Sources* >/dev/null 2>&1
}
# Unpacks Debian's source package $1 under $src (once) and names its folder, which starts
# with $2 followed by the version.
fetch_source() {
  local package=$1 dir
  dir=$(find "$src" -maxdepth 1 -type d -name "$2-[0-9]*" | head -n1)
  if [ -z "$dir" ]; then
    if ! source_lists_ready; then
      mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
      system_source_list >"$apt_dir/sources.list"
      apt-get "${apt_opts[@]}" update -qq >&2
    fi
    (cd "$src" && apt-get "${apt_opts[@]}" source -qq "$package" >&2)
    dir=$(find "$src" -maxdepth 1 -type d -name "$2-[0-9]*" | head -n1)
  fi
  if [ -z "$dir" ]; then
    echo "build-deps: the source package $package could not be fetched" >&2
    exit 1
  fi
  echo "$dir"
}

done_already() { [ -f "$stamps/$1" ]; }
stamp() { touch "$stamps/$1"; }

export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig
export PKG_CONFIG_PATH=
export CFLAGS="-O2 -fexceptions"
export CXXFLAGS="-O2 -fexceptions"
export LDFLAGS="-fexceptions"

# Runs a build step with its output in the cache's log; on failure shows the log's end.
logged() {
  local log=$cache/last-step.log
  if ! "$@" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "build-deps: failed: $*" >&2
    exit 1
  fi
}

cmake_build() {
  local dir=$1
  shift
  rm -rf "$dir/build-wasm"
  # Configure checks that run a test program (type sizes) run it under node, which must read
  # the wasm from disk rather than with its fetch.
  logged emcmake cmake -S "$dir" -B "$dir/build-wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" "$@"
  logged cmake --build "$dir/build-wasm" -j "$jobs"
  logged cmake --install "$dir/build-wasm"
}

step() { echo "== $1 ($(date -u +%H:%M:%S))"; }

if ! done_already zlib; then
  step zlib
  d=$(fetch_source zlib zlib)
  (cd "$d" && CHOST='' logged emconfigure ./configure --static --prefix="$prefix" &&
    logged emmake make -j "$jobs" libz.a && logged emmake make install)
  stamp zlib
fi

if ! done_already libpng; then
  step libpng
  d=$(fetch_source libpng1.6 libpng1.6)
  cmake_build "$d" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF \
    -DZLIB_ROOT="$prefix"
  stamp libpng
fi

if ! done_already freetype; then
  step freetype
  d=$(fetch_source freetype freetype)
  cmake_build "$d" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DZLIB_ROOT="$prefix"
  stamp freetype
fi

if ! done_already harfbuzz; then
  step harfbuzz
  d=$(fetch_source harfbuzz harfbuzz)
  cmake_build "$d" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
    -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF
  stamp harfbuzz
fi

if ! done_already sdl2; then
  step sdl2
  d=$(fetch_source libsdl2 libsdl2)
  cmake_build "$d" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_PTHREADS=OFF
  stamp sdl2
fi

if ! done_already sdl2_ttf; then
  step sdl2_ttf
  d=$(fetch_source libsdl2-ttf libsdl2-ttf)
  cmake_build "$d" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_INSTALL=ON
  stamp sdl2_ttf
fi

if ! done_already sdl2_image; then
  step sdl2_image
  d=$(fetch_source libsdl2-image libsdl2-image)
  cmake_build "$d" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
  stamp sdl2_image
fi

if ! done_already sdl2_mixer; then
  step sdl2_mixer
  d=$(fetch_source libsdl2-mixer libsdl2-mixer)
  cmake_build "$d" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_DEPS_SHARED=OFF
  stamp sdl2_mixer
fi

# The static SDL2 add-on libraries install no pkg-config files; write them.
for lib in SDL2_ttf:SDL2_ttf:"freetype2 harfbuzz" SDL2_image:SDL2_image:libpng \
  SDL2_mixer:SDL2_mixer:""; do
  IFS=: read -r name file requires <<<"$lib"
  cat >"$prefix/lib/pkgconfig/$name.pc" <<PC
prefix=$prefix
Name: $name
Description: $name built for WebAssembly
Version: 2
Requires: sdl2 $requires
Libs: -L\${prefix}/lib -l$file
Cflags: -I\${prefix}/include/SDL2
PC
done

if ! done_already nettle; then
  step nettle
  d=$(fetch_source nettle nettle)
  # Only the hashes and ciphers library: MD5 is what the game takes from it.
  (cd "$d" && logged emconfigure ./configure --host=wasm32-unknown-emscripten --disable-shared \
    --disable-assembler --disable-public-key --disable-documentation --disable-openssl --disable-fat \
    --prefix="$prefix" --libdir="$prefix/lib" &&
    logged emmake make -j "$jobs" libnettle.a && logged emmake make install-headers &&
    cp libnettle.a "$prefix/lib/")
  cat >"$prefix/lib/pkgconfig/nettle.pc" <<PC
prefix=$prefix
Name: Nettle
Description: Nettle's hashes built for WebAssembly
Version: 3
Libs: -L\${prefix}/lib -lnettle
Cflags: -I\${prefix}/include
PC
  stamp nettle
fi

if ! done_already libzip; then
  step libzip
  d=$(fetch_source libzip libzip)
  cmake_build "$d" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF \
    -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_COMMONCRYPTO=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_DOC=OFF -DZLIB_ROOT="$prefix"
  stamp libzip
fi

if ! done_already thrift; then
  step thrift
  d=$(fetch_source thrift thrift)
  # Thrift's C++ library needs Boost's headers only; the host's copy serves.
  ln -sfn /usr/include/boost "$prefix/include/boost"
  cmake_build "$d" -DBUILD_COMPILER=OFF -DBUILD_TESTING=OFF -DBUILD_TUTORIALS=OFF \
    -DBUILD_C_GLIB=OFF -DBUILD_JAVA=OFF -DBUILD_JAVASCRIPT=OFF -DBUILD_NODEJS=OFF \
    -DBUILD_PYTHON=OFF -DBUILD_HASKELL=OFF -DWITH_OPENSSL=OFF -DWITH_ZLIB=OFF \
    -DWITH_LIBEVENT=OFF -DWITH_QT5=OFF -DWITH_STDTHREADS=OFF -DBoost_INCLUDE_DIR="$prefix/include"
  stamp thrift
fi

if [ ! -e "$prefix/lib/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" ]; then
  # Header-only: the host's copy serves, seen through the prefix so no host folder leaks in.
  ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
  mkdir -p "$prefix/lib/cmake/nlohmann_json"
  cat >"$prefix/lib/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" <<CM
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "$prefix/include")
endif()
CM
fi
step "libraries ready in $prefix"
