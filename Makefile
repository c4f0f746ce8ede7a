# Front door of the build: `make run` and `make test` install what is missing
# (as root), configure with the CMake presets, build and run.

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: all bootstrap build run screenshots test bench asan fuzz nogui windows windows-screenshots windows-test windows-bench windows-package deb setup-package clean

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# Opens the editor on a copy of the savegame bundled in examples/; without a
# display (none named, or one that does not answer, which the editor then
# says), lists its items in the terminal instead.
run: build
	@mkdir -p build/run && cp examples/redguard.sav build/run/redguard.sav
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ] && \
	    ./build/default/kestrel/gui/kestrel build/run/redguard.sav; then :; \
	else \
	  ./build/default/kestrel/cli/kestrel-cli list build/run/redguard.sav && \
	  echo "No display here: this is kestrel-cli. 'make screenshots' draws the editor's windows into build/screenshots/."; \
	fi

# Pictures of the editor (main window with the bundled savegame, About box,
# File menu, the Open Savegame dialog with two installs) and of the setup wizard (each page in front of its background,
# the error box) installing the Star Chart example, drawn offscreen into
# build/screenshots/.
screenshots: build
	./build/default/kestrel/gui/kestrel-screenshots build/screenshots examples/redguard.sav
	./build/default/setup/gui/setup-screenshots build/screenshots examples/star-chart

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

# The build and suite without the windows, with any search for Qt made to
# fail, as on a machine without Qt.
nogui: bootstrap
	cmake --preset nogui
	cmake --build --preset nogui -j $(JOBS)
	ctest --preset nogui -j $(JOBS)

# The Windows toolset, cross-built with mingw-w64 into build/windows/, and its
# suites under Wine (each in a copy of one fresh Wine prefix).
# The Windows programs' resource scripts, icons and manifests come from the
# Linux build (toolset-windows-resources draws the icons with Qt), and so
# does the setup-cli that checks the Windows setup package.
windows: bootstrap
	cmake --preset default
	cmake --build --preset default -j $(JOBS) --target windows-resources setup-cli-static
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)

# Pictures of the Windows programs' windows under Wine, into
# build/windows-screenshots/.
windows-screenshots: windows
	cmake --build --preset windows -j $(JOBS) --target setup-pages kestrel
	scripts/windows-screenshots build/windows build/windows-screenshots

windows-test: windows
	ctest --preset windows -j $(JOBS)

# The benchmarks of the Windows build under Wine, in full, each in a copy of
# a fresh prefix; their floors are measured under Wine in the same run. Then
# the editor's start against a bare window's, on an X server of its own.
windows-bench: windows
	scripts/wine-prefix build/windows/wine-prefix
	@for program in build/windows/bench/windows/*.exe; do \
	  scripts/wine-test build/windows/wine-prefix "$$program" || exit 1; \
	done
	bench/windows/startup_bench.sh build/windows

# The libFuzzer targets (clang, ASan, UBSan) for FUZZ_SECONDS each.
fuzz: bootstrap
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	scripts/fuzz build/fuzz $(FUZZ_SECONDS)

# The Windows toolset as it is handed out: build/packages/
# kestrel-toolset-<version>-windows.zip (the programs, README.md, examples/)
# and the setup package kestrel-toolset-<version>-windows-setup/ with its
# .zip, whose setup.exe installs the toolset for the user.
windows-package: windows
	cmake --build --preset windows -j $(JOBS) --target windows-package

# The Debian package of the whole toolset, made by CPack from the install
# rules: build/packages/kestrel-toolset_<version>_amd64.deb.
deb: build
	cd build/default && cpack -G DEB

# A package folder with a setup.ini made into one self-extracting file,
# build/packages/<name>.run, and build/packages/<name>.tar.zst of the same,
# with the setup programs beside the setup.ini; INSTALLPATH packs it with
# that install folder in place of its own.
setup-package: build
	@if [ -z "$(FOLDER)" ]; then \
	  echo "Usage: make setup-package FOLDER=path/to/package-folder [INSTALLPATH=folder]" >&2; exit 2; \
	fi
	scripts/setup-pack $(if $(INSTALLPATH),--installpath '$(INSTALLPATH)') "$(FOLDER)"

clean:
	rm -rf build
