# Two entry points that each do the whole set-up on a fresh Debian 12 machine.
#   make run   - install packages, build, start the game on the bundled demo (or DATA=DIR)
#   make test  - install packages, build, run every test, then again under the sanitizers,
#                and run the fuzzers briefly
BUILD      ?= build
FUZZ_BUILD ?= build-fuzz
JOBS       ?= 2
FUZZ_SECONDS ?= 20
ARGS       ?=

.PHONY: run test deps build fuzz clean

deps:
	bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/bin/corvan $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	$(MAKE) --no-print-directory fuzz

# A second build with clang, AddressSanitizer and UndefinedBehaviorSanitizer: every test runs
# again there, then each fuzz harness runs briefly with libFuzzer.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCORVAN_FUZZ=ON -DCORVAN_SANITIZE=ON -DCORVAN_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j$(JOBS)
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target corvan_fuzzers
	cd $(FUZZ_BUILD) && LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j$(JOBS)
	bash scripts/run-fuzzers.sh $(FUZZ_BUILD)/bin $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
