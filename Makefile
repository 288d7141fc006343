# One command to play, one to test. Everything installs what it needs first.
.PHONY: all deps deps-play build play install deb test bench fuzz format format-check clean golden \
        web web-serve web-test

JOBS ?= $(shell nproc)
GEN := -G Ninja
RELEASE_DIR := build/release
TEST_DIR := build/test
BENCH_DIR := build/bench
FUZZ_DIR := build/fuzz
# Extra arguments for the game, e.g. make play ARGS="--windowed"
ARGS ?=
# Where make install puts the game; DESTDIR (from the environment or the command line) stages it.
PREFIX ?= /usr/local

all: build

# What playing needs; deps adds what testing, fuzzing and benchmarking need.
deps-play:
	@bash tools/install-deps.sh play

deps:
	@bash tools/install-deps.sh test

build: deps-play
	cmake -S . -B $(RELEASE_DIR) $(GEN) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_DIR) -j $(JOBS)

play: build
	$(RELEASE_DIR)/tencards $(ARGS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_DIR) --prefix "$(PREFIX)"

# A Debian package of the release build in build/, its library dependencies from dpkg-shlibdeps
# (dpkg-dev, which has dpkg-shlibdeps, is on the test list).
deb: deps build
	cd $(RELEASE_DIR) && cpack -G DEB -B ../

test: deps
	cmake -S . -B $(TEST_DIR) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DTC_SANITIZE=ON -DTC_BUILD_TESTS=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

# Rewrites the golden pictures under tests/golden after an intended change of the look.
golden: deps
	cmake -S . -B $(TEST_DIR) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DTC_SANITIZE=ON -DTC_BUILD_TESTS=ON
	cmake --build $(TEST_DIR) -j $(JOBS) --target tencards
	@data=$$(mktemp -d) && trap 'rm -rf "$$data"' EXIT && \
	  LC_ALL=C LANG=C $(TEST_DIR)/tencards --headless --dt 0.04 --data-dir "$$data" \
	    --script tests/golden/pictures.script --golden-dir tests/golden --update-golden

# How long make bench lets the bot play in a window while the window's memory is sampled
# (bench/window-memory.sh GAME 3600 60 gives the hour).
WINDOW_MEMORY_SECONDS ?= 60
bench: deps
	cmake -S . -B $(BENCH_DIR) $(GEN) -DCMAKE_BUILD_TYPE=Release -DTC_BUILD_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@for b in $(BENCH_DIR)/bench/bench_*; do echo "== $$b"; "$$b" || exit 1; done
	@bash bench/window-memory.sh $(BENCH_DIR)/tencards $(WINDOW_MEMORY_SECONDS) 15

# Coverage-guided fuzzing of the parsers, a short bounded run per target.
FUZZ_SECONDS ?= 20
fuzz: deps
	@if [ -f fuzz/CMakeLists.txt ]; then \
	  CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DTC_BUILD_FUZZ=ON && \
	  cmake --build $(FUZZ_DIR) -j $(JOBS) --target tc_fuzzers && \
	  bash tools/run-fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS); \
	fi

# The game for phones' browsers: build/web/ is a folder any static web server can host.
WEB_PORT ?= 8080
web: deps-play
	@bash tools/install-deps.sh web
	bash tools/web/build.sh $(JOBS)

web-serve: web
	python3 tools/web/serve.py build/web $(WEB_PORT)

# The end-to-end scripts under node and the phone-emulated browser test.
web-test: web
	bash tests/web/run.sh

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
