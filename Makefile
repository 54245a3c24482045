# Two entry points that each do the whole set-up on a fresh Debian 12 machine.
#   make run   - install packages, build, start the game on the bundled demo (or DATA=DIR)
#   make test  - install packages, build, run every test, build and briefly run the fuzzers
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

# The fuzz harnesses run under AddressSanitizer and UndefinedBehaviorSanitizer with clang's libFuzzer.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCORVAN_FUZZ=ON -DCORVAN_SANITIZE=ON -DCORVAN_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target corvan_fuzzers
	bash scripts/run-fuzzers.sh $(FUZZ_BUILD)/bin $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
