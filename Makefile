# Set-up commands: `make demo` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: all build test test-plain test-sanitize demo bench clean

all: build

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j $(JOBS)

# Every test, once in a plain build and once under AddressSanitizer + UBSan.
test: test-plain test-sanitize

test-plain: build
	cd build && ctest --output-on-failure -j $(JOBS)

test-sanitize:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTARVO_SANITIZE=ON >/dev/null
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS)

bench:
	tools/bench/run.sh

demo: build
	cd examples && ../build/tarvo MAIN.PRG XM

clean:
	rm -rf build build-sanitize build-release
