# Front door of the build: `make run` and `make test` install what is missing
# (as root), configure with the CMake presets, build and run.

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: all bootstrap build run test bench asan fuzz clean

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

# Every benchmark program of the build, one after the other.
bench: build
	@for program in build/default/bench/*; do \
	  if [ -f "$$program" ] && [ -x "$$program" ]; then "$$program" || exit 1; fi; \
	done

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

clean:
	rm -rf build
