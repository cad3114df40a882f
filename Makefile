# make run   installs what is missing, builds and starts the program
# make test  installs what is missing, builds and runs every test
# make install PREFIX=...  installs the program, its help and samples and its
#            desktop entry under PREFIX (default /usr/local; DESTDIR is honoured)
# make package  builds a Debian package (.deb) in the build folder
# make fuzz  fuzzes every data file reader for FUZZ_SECONDS each (clang, libFuzzer)

BUILD := build
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_CXX ?= clang++

.PHONY: run test build deps screenshot clean fuzz install package

run: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) --target ledgerwick
	$(BUILD)/ledgerwick

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure

build: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD)

deps:
	scripts/deps

PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# dpkg-shlibdeps (dpkg-dev) reads the package's dependencies off the program.
package: build
	scripts/deps dpkg-dev file
	cd $(BUILD) && cpack -G DEB
	@ls -1 $(BUILD)/*.deb

screenshot:
	scripts/screenshot

clean:
	rm -rf $(BUILD)

# Builds every file reader's fuzz target (tests/fuzz/fuzz_NAME.cpp) with
# clang's libFuzzer and the address and undefined-behaviour checks, runs each
# for FUZZ_SECONDS on a working corpus seeded from its kept inputs, then
# merges what it found into $(FUZZ_BUILD)/NAME/merged: the smallest set of
# inputs that covers as much as the whole working corpus. A crash leaves its
# input as $(FUZZ_BUILD)/NAME/crash-*. clang and its fuzzer runtime are
# installed here when missing, as scripts/deps does for the build.
# FUZZ_TARGETS picks some of them (make fuzz FUZZ_TARGETS=networth).
FUZZ_TARGETS ?= $(patsubst tests/fuzz/fuzz_%.cpp,%,$(wildcard tests/fuzz/fuzz_*.cpp))
# The kept inputs of each target: tests/fuzz/corpus for the text format's
# reader, tests/fuzz/NAME for the others.
FUZZ_LIB_SOURCES := $(wildcard src/core/*.cpp src/format/*.cpp src/networth/*.cpp src/portfolio/*.cpp)

fuzz: deps
	@missing=; for p in clang libclang-rt-dev pkg-config; do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing packages:$$missing"; \
	  sudo=; [ "$$(id -u)" -eq 0 ] || sudo=sudo; \
	  $$sudo apt-get update -q </dev/null && \
	  $$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing </dev/null; \
	fi
	@set -e; for t in $(FUZZ_TARGETS); do \
	  case $$t in seqreader) corpus=tests/fuzz/corpus ;; *) corpus=tests/fuzz/$$t ;; esac; \
	  out=$(FUZZ_BUILD)/$$t; mkdir -p $$out/corpus $$out/merged; \
	  echo "== fuzz_$$t: $(FUZZ_SECONDS) s on $$corpus"; \
	  $(FUZZ_CXX) -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined \
	    -fno-sanitize-recover=undefined -Isrc $$(pkg-config --cflags Qt6Core) \
	    tests/fuzz/fuzz_$$t.cpp $(FUZZ_LIB_SOURCES) -o $$out/fuzz_$$t $$(pkg-config --libs Qt6Core); \
	  if [ -d $$corpus ]; then cp $$corpus/* $$out/corpus/; fi; \
	  (cd $$out && ./fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 corpus); \
	  (cd $$out && ./fuzz_$$t -merge=1 merged corpus); \
	  echo "Inputs worth keeping are in $$out/merged; copy a few small ones to $$corpus."; \
	done
