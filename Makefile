# Entry points that each do the whole set-up on a fresh Debian 12 machine.
#   make run     - install packages, build, start the game on the bundled demo
#                  (ARGS="--data DIR" plays another game folder)
#   make test    - install packages, build once, run every test
#   make screenshots - replay the demo's story and write the README's pictures into docs/, and
#                      the guide's screen maps (a corvan-tool new game played through)
#   make check   - what CI runs: make test, the damaged-folder corpus, then the threaded tests
#                  under TSan, every test again under ASan/UBSan, each fuzzer for FUZZ_SECONDS,
#                  and the random-input soak over the demo under ASan/UBSan
#   make install - build, then install under PREFIX (default /usr/local; DESTDIR works too)
#   make web     - the engine for the browser: the libraries it needs built from Debian's sources
#                  with emscripten (once, cached in $(WEB_BUILD)/libs), then
#                  $(WEB_BUILD)/engine/bin/corvan.js and corvan.wasm, and the static site around it
#                  in $(WEB_BUILD)/site
#   make web-check - the web site in headless Chromium against the native game
#   make deb     - the Debian packages corvan_<version>_<arch>.deb and corvan-demo_<version>_all.deb
#                  in $(DEB_BUILD), built with dpkg-buildflags and checked by lintian
BUILD      ?= build
FUZZ_BUILD ?= build-fuzz
TSAN_BUILD ?= build-tsan
DEB_BUILD  ?= build-deb
WEB_BUILD  ?= build-web
JOBS       ?= 2
FUZZ_SECONDS ?= 60
SOAK_INPUTS ?= 50000
PREFIX     ?= /usr/local
ARGS       ?=

# ccache, when installed, turns rebuilds of unchanged files into cache hits. Looked up when a
# recipe runs, so the ccache that `deps` has just installed is already used.
CCACHE = $(shell command -v ccache 2>/dev/null)
LAUNCHER = $(if $(CCACHE),-DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE) -DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))
export CCACHE_BASEDIR ?= $(CURDIR)

.PHONY: run test check deps build fuzz tsan install deb clean screenshots corpus soak fuzz-configure web web-engine web-check

deps:
	bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER)
	cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/bin/corvan $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

screenshots: build
	bash scripts/screenshots.sh $(BUILD)
	bash scripts/screen-maps.sh $(BUILD)

check: test
	$(MAKE) --no-print-directory corpus
	$(MAKE) --no-print-directory tsan
	$(MAKE) --no-print-directory fuzz
	$(MAKE) --no-print-directory soak

# Damaged copies of the demo that the game and the linter must get through, bounded in time and
# memory (the plain build: the sanitizers' address space does not fit the memory bound).
corpus: build
	bash scripts/damaged-corpus.sh $(BUILD)

# The window thread and the audio worker share the game's state: ThreadSanitizer watches the
# tests that run both. FluidSynth's OpenMP runtime is not instrumented, so it gets one thread.
tsan: deps
	CC=clang CXX=clang++ cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCORVAN_TSAN=ON -DCORVAN_BENCH=OFF $(LAUNCHER)
	cmake --build $(TSAN_BUILD) -j$(JOBS) --target corvan corvan_app_tests audio_tests
	cd $(TSAN_BUILD) && OMP_NUM_THREADS=1 TSAN_OPTIONS=halt_on_error=1 ./bin/corvan_app_tests \
	  && OMP_NUM_THREADS=1 TSAN_OPTIONS=halt_on_error=1 ./bin/audio_tests

# A second build with clang, AddressSanitizer and UndefinedBehaviorSanitizer: every test runs
# again there, then each fuzz harness runs briefly with libFuzzer.
fuzz: fuzz-configure
	cmake --build $(FUZZ_BUILD) -j$(JOBS)
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target corvan_fuzzers
	cd $(FUZZ_BUILD) && LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j$(JOBS)
	bash scripts/run-fuzzers.sh $(FUZZ_BUILD)/bin $(FUZZ_SECONDS)

fuzz-configure: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCORVAN_FUZZ=ON -DCORVAN_SANITIZE=ON -DCORVAN_BENCH=OFF $(LAUNCHER)

# The whole demo on SOAK_INPUTS random inputs from a fixed seed, in the ASan/UBSan build.
soak: fuzz-configure
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target corvan corvan-tool corvan_soak_input
	bash scripts/soak.sh $(FUZZ_BUILD) $(SOAK_INPUTS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The packages come from a build of their own, compiled and linked with dpkg-buildflags.
deb: deps
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVAN_DPKG_BUILDFLAGS=ON \
	  -DCORVAN_BENCH=OFF $(LAUNCHER)
	cmake --build $(DEB_BUILD) -j$(JOBS) --target corvan corvan-tool corvan_demo corvan_docs corvan_icons
	cd $(DEB_BUILD) && cpack -G DEB
	lintian --fail-on warning $(DEB_BUILD)/corvan_*.deb $(DEB_BUILD)/corvan-demo_*.deb

# emscripten's system libraries are kept with the web libraries (EM_CACHE), so they too are
# built once; Debian's prebuilt ones are the starting point (web-libs.sh copies them there).
WEB_ENV = NODE_PATH=/usr/share/nodejs EM_CACHE=$(CURDIR)/$(WEB_BUILD)/em-cache EM_FROZEN_CACHE=

web-engine:
	WEB_BUILD=$(CURDIR)/$(WEB_BUILD) JOBS=$(JOBS) bash scripts/web-libs.sh
	$(WEB_ENV) nice -n 5 emcmake cmake -S . -B $(WEB_BUILD)/engine -DCMAKE_BUILD_TYPE=Release \
	  -DCORVAN_WEB_LIBS=$(CURDIR)/$(WEB_BUILD)/libs
	$(WEB_ENV) nice -n 5 cmake --build $(WEB_BUILD)/engine -j$(JOBS) --target corvan

# The static site around the web engine: the page, its npm packages, the demo packed with
# cut-down fonts, the SoundFont. The native build makes the demo's data and the engine's texts.
web: web-engine build
	bash scripts/web-npm.sh
	bash scripts/web-site.sh --engine $(WEB_BUILD)/engine/bin --game $(BUILD)/demo \
	  --texts $(BUILD)/share/corvan/texts --out $(WEB_BUILD)/site --write-kit $(WEB_BUILD)/kit

# The site in Debian's Chromium, driven by playwright-core, against the native headless game.
web-check: web
	CORVAN_WEB_SITE=$(CURDIR)/$(WEB_BUILD)/site CORVAN_BUILD=$(CURDIR)/$(BUILD) \
	  node --test --test-concurrency=1 tests/web/page.test.mjs

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(TSAN_BUILD) $(DEB_BUILD)
