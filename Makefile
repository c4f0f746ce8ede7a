# Front door of the build: `make run` and `make test` install what is missing
# (as root), configure with the CMake presets, build and run.

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: all bootstrap build run test asan fuzz bench clean

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# Lists the items of the savegame bundled in examples/.
run: build
	./build/default/kestrel/cli/kestrel-cli list examples/redguard.sav

test: build
	ctest --preset default -j $(JOBS)

# The whole suite again under AddressSanitizer and UBSan.
asan: bootstrap
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The libFuzzer targets (clang, ASan, UBSan) for FUZZ_SECONDS each.
fuzz: bootstrap
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	scripts/fuzz-savegame build/fuzz $(FUZZ_SECONDS)

# The benchmarks, each against its baseline measured in the same run.
bench: build
	./build/default/bench/savegame_bench

clean:
	rm -rf build
