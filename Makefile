# make run   installs what is missing, builds and starts the program
# make test  installs what is missing, builds and runs every test
# make sanitize  builds a Debug build with the address, leak and undefined-
#                behaviour checks in build-sanitize and runs every test in it
# make install PREFIX=...  installs the program, its help and samples and its
#            desktop entry under PREFIX (default /usr/local; DESTDIR is honoured)
# make package  builds the Debian package (.deb) and its -dbgsym in build-package
# make bench measures the program's speed against anchors (not a test)
# make fuzz  fuzzes the data files' readers for FUZZ_SECONDS each (clang, libFuzzer)

BUILD := build
SANITIZE_BUILD := build-sanitize
FUZZ_BUILD := build-fuzz
BENCH_BUILD := build-bench
FUZZ_SECONDS ?= 600
FUZZ_CXX ?= clang++

.PHONY: run test build deps screenshot clean fuzz sanitize install package bench

run: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) --target ledgerwick
	$(BUILD)/ledgerwick

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest -j$$(nproc) --output-on-failure

build: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD)

deps:
	scripts/deps

# A leak, an address error or undefined behaviour fails the test it happens in.
sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLEDGERWICK_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest -j$$(nproc) --output-on-failure

PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The package is built in its own folder from the program alone (no tests),
# with Debian's hardening flags; dpkg-shlibdeps (dpkg-dev) reads its
# dependencies off the program.
PACKAGE_BUILD := build-package
package: deps
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEDGERWICK_TESTS=OFF
	cd $(PACKAGE_BUILD) && cpack -G DEB
	@ls -1 $(PACKAGE_BUILD)/*.deb $(PACKAGE_BUILD)/*.ddeb

screenshot:
	scripts/screenshot

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(BENCH_BUILD) $(PACKAGE_BUILD)

# Builds the program and its benchmarks in their own folder, then times every
# case against its anchor under the offscreen platform; the table and
# $(BENCH_BUILD)/bench-results.json tell each ratio against its target.
bench: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DLEDGERWICK_BENCH=ON
	cmake --build $(BENCH_BUILD) --target ledgerwick_bench
	cd $(BENCH_BUILD) && QT_QPA_PLATFORM=offscreen ./bench/ledgerwick_bench --out bench-results.json

# Builds the fuzz targets (tests/fuzz: the sequential format's reader, the
# portfolio loader, the net worth loader, the broker CSV import, the fund
# menu's actions after a load, the net worth statement worked on after a load, the lists of prices) from the program's
# own libraries with clang's libFuzzer and the address and undefined-behaviour
# checks, in $(FUZZ_BUILD). Each runs for FUZZ_SECONDS on a working corpus
# seeded from its folder under tests/fuzz; then what it found is merged into
# $(FUZZ_BUILD)/<target>/merged: the smallest set of inputs that covers as
# much as the whole working corpus. A crash leaves its input as
# $(FUZZ_BUILD)/<target>/crash-*. FUZZ_TARGETS picks some of them. clang and
# its fuzzer runtime are installed here when missing, as scripts/deps does
# for the build. `make test` builds the same targets with a replay main and
# runs each over the inputs kept.
FUZZ_TARGETS ?= seqreader portfolioloader networth import fundmenu netsheet pricelist
fuzz_seqreader_CORPUS := tests/fuzz/corpus
fuzz_portfolioloader_CORPUS := tests/fuzz/portfolio-corpus
fuzz_networth_CORPUS := tests/fuzz/networth
fuzz_import_CORPUS := tests/fuzz/import-corpus
fuzz_fundmenu_CORPUS := tests/fuzz/fundmenu
fuzz_netsheet_CORPUS := tests/fuzz/netsheet
fuzz_pricelist_CORPUS := tests/fuzz/prices-corpus

fuzz: deps
	@missing=; for p in clang libclang-rt-dev; do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing packages:$$missing"; \
	  sudo=; [ "$$(id -u)" -eq 0 ] || sudo=sudo; \
	  $$sudo apt-get update -q </dev/null && \
	  $$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing </dev/null; \
	fi
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DLEDGERWICK_FUZZ=ON
	cmake --build $(FUZZ_BUILD) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	set -e; for t in $(FUZZ_TARGETS); do \
	  case $$t in \
	    seqreader) corpus="$(fuzz_seqreader_CORPUS)";; \
	    portfolioloader) corpus="$(fuzz_portfolioloader_CORPUS)";; \
	    networth) corpus="$(fuzz_networth_CORPUS)";; \
	    import) corpus="$(fuzz_import_CORPUS)";; \
	    fundmenu) corpus="$(fuzz_fundmenu_CORPUS)";; \
	    netsheet) corpus="$(fuzz_netsheet_CORPUS)";; \
	    pricelist) corpus="$(fuzz_pricelist_CORPUS)";; \
	    *) echo "No fuzz target $$t"; exit 1;; \
	  esac; \
	  dir=$(FUZZ_BUILD)/$$t; mkdir -p $$dir/corpus $$dir/merged; \
	  cp $$corpus/* $$dir/corpus/; \
	  (cd $$dir && ../tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 corpus); \
	  (cd $$dir && ../tests/fuzz/fuzz_$$t -merge=1 merged corpus); \
	  echo "Inputs worth keeping are in $$dir/merged; copy a few small ones to $$corpus."; \
	done
