# Front door of the build: `make run` and `make test` install what is missing
# (as root), configure with the CMake presets, build and run.

JOBS ?= $(shell nproc)

.PHONY: all bootstrap build run test bench asan clean

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	./build/default/demo/genlib-demo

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

clean:
	rm -rf build
