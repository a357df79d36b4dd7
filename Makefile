# Set-up commands: `make demo` and `make test`. Both first install the Debian
# packages that the machine lacks (tools/setup/install-prerequisites.sh).
JOBS ?= $(shell nproc)
# Where `make install` puts tarvo; DESTDIR, when given, is put in front of it.
PREFIX ?= /usr/local

.PHONY: all prerequisites test-tools build test test-plain test-sanitize demo install package bench fuzz clean

all: build

prerequisites:
	tools/setup/install-prerequisites.sh

# The tests' JavaScript tools (SARIF schema check, browser driver), exactly
# as tests/e2e/node/package-lock.json pins them.
test-tools: prerequisites
	npm ci --prefix tests/e2e/node --no-audit --no-fund --ignore-scripts >/dev/null

build: prerequisites
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j $(JOBS)

# Every test, once in a plain build and once under AddressSanitizer + UBSan.
test: test-tools
	$(MAKE) test-plain test-sanitize

test-plain: build
	cd build && ctest --output-on-failure -j $(JOBS)

test-sanitize: prerequisites
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTARVO_SANITIZE=ON >/dev/null
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS)

# The programs, man pages, README and examples under PREFIX (cmake --install).
install: build
	cmake --install build --prefix "$(PREFIX)"

# The Debian package build/tarvo_VERSION_ARCH.deb (CPack).
package: build
	cd build && cpack -G DEB

bench:
	tools/bench/run.sh

# A long fuzz run of the whole line loop under AddressSanitizer + UBSan.
# TARVO_FUZZ_SECONDS: time budget (default 600); TARVO_FUZZ_SEED: the seed
# (default: a new one each run, printed). A failing case is kept in a
# directory that the run names; tests/fuzz/regressions/ takes it as a fixture.
fuzz:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTARVO_SANITIZE=ON >/dev/null
	cmake --build build-sanitize -j $(JOBS) --target fuzz_tests
	TARVO_FUZZ_SECONDS=$${TARVO_FUZZ_SECONDS:-600} TARVO_FUZZ_SEED=$${TARVO_FUZZ_SEED:-$$(date +%s)} \
	  build-sanitize/tests/fuzz_tests --gtest_filter='LineLoopFuzz.RandomAndMutated*'

demo: build
	cd examples && ../build/tarvo MAIN.PRG XM

clean:
	rm -rf build build-sanitize build-release
