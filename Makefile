# QUOR Desk build driver: CMake does the work, this file installs what a
# fresh Debian machine lacks and gives the short commands.
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps configure test demo bench fuzz sanitize tsan clean install install-files uninstall

# The six programs alone; `make test` builds the tests as well.
all: configure
	cmake --build $(BUILD) -j $(JOBS) --target programs

# Tools and libraries the build and the tests need; installed only when missing.
deps:
	@missing=""; \
	command -v cmake >/dev/null 2>&1 || missing="$$missing cmake"; \
	command -v g++ >/dev/null 2>&1 || missing="$$missing g++"; \
	command -v tmux >/dev/null 2>&1 || missing="$$missing tmux"; \
	[ -f /usr/include/gtest/gtest.h ] || missing="$$missing libgtest-dev googletest"; \
	[ -f /usr/include/term.h ] || missing="$$missing libncurses-dev"; \
	[ -f /usr/include/nlohmann/json.hpp ] || missing="$$missing nlohmann-json3-dev"; \
	[ -f /usr/include/zlib.h ] || missing="$$missing zlib1g-dev"; \
	[ -f /usr/include/bzlib.h ] || missing="$$missing libbz2-dev"; \
	[ -f /usr/include/lzma.h ] || missing="$$missing liblzma-dev"; \
	[ -f /usr/include/zstd.h ] || missing="$$missing libzstd-dev"; \
	[ -f /usr/include/xxhash.h ] || missing="$$missing libxxhash-dev"; \
	[ -f /usr/include/libxml2/libxml/HTMLparser.h ] || missing="$$missing libxml2-dev libicu-dev"; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" = 0 ] || SUDO=sudo; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

# CMake runs for a new build folder and whenever CMAKE_FLAGS differ from
# those it last ran with (kept in the folder), so that changed flags take
# effect. A flag dropped keeps its cached value: `make clean` forgets them.
configure: deps
	@stamp=$(BUILD)/.cmake-flags; \
	if [ ! -f $(BUILD)/CMakeCache.txt ] || [ ! -f $$stamp ] || [ "$$(cat $$stamp)" != '$(CMAKE_FLAGS)' ]; then \
	  cmake -S . -B $(BUILD) $(CMAKE_FLAGS) && printf '%s' '$(CMAKE_FLAGS)' >$$stamp; \
	fi

test: configure
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: all
	@tools/demo.sh $(BUILD)

bench: configure
	@[ -f /usr/include/benchmark/benchmark.h ] || { SUDO=""; [ "$$(id -u)" = 0 ] || SUDO=sudo; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq libbenchmark-dev; }
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	cmake --build $(BUILD) -j $(JOBS) --target programs
	@failed=""; for b in $(BUILD)/bench/bench_*; do \
	  case "$$b" in *_check) continue;; esac; \
	  [ -x "$$b" ] || continue; \
	  "$$b" || failed="$$failed $${b##*/}"; \
	done; \
	bench/peers/compare.sh $(BUILD)/bin || failed="$$failed compare.sh"; \
	bench/queries/run.sh "$$(cd $(BUILD)/bin && pwd)" || failed="$$failed queries/run.sh"; \
	if [ -n "$$failed" ]; then echo "make bench: failed:$$failed" >&2; exit 1; fi

# Each fuzz target runs FUZZ_SECONDS on a scratch copy of its seed corpus;
# a finding stops with the crashing input in build-fuzz/findings/.
FUZZ_SECONDS ?= 60
fuzz: deps
	@command -v clang++ >/dev/null 2>&1 || { SUDO=""; [ "$$(id -u)" = 0 ] || SUDO=sudo; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq clang libclang-rt-dev; }
	@[ -f build-fuzz/CMakeCache.txt ] || CXX=clang++ cmake -S . -B build-fuzz -DQUOR_FUZZ=ON \
	  -DQUOR_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz -j $(JOBS) --target fuzzers
	@mkdir -p build-fuzz/findings
	@set -e; for f in build-fuzz/fuzz/fuzz_*; do \
	  name=$${f##*/fuzz_}; scratch=build-fuzz/corpus/$$name; \
	  mkdir -p $$scratch; cp -n tests/fuzz/corpus/$$name/* $$scratch/ 2>/dev/null || true; \
	  echo "== $$name ($(FUZZ_SECONDS) s)"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -max_len=70000 -artifact_prefix=build-fuzz/findings/$$name- \
	    $$scratch >build-fuzz/$$name.log 2>&1 || { tail -30 build-fuzz/$$name.log; exit 1; }; \
	  grep -E "^(#[0-9]+.*DONE|Done)" build-fuzz/$$name.log | tail -1; \
	done

# Installation: the six programs and their man pages, under PREFIX (staged
# under DESTDIR when set). `make uninstall` removes exactly these files.
PREFIX  ?= /usr/local
BINDIR  ?= $(PREFIX)/bin
MANDIR  ?= $(PREFIX)/share/man
PROGRAMS = quor quorconv quorcite quorsort quorview rtemsg
MAN1     = quor.1 quorconv.1 quorcite.1 quorsort.1 quorview.1 rtemsg.1
MAN5     = quor-textbase.5

install: all install-files

# Copies what `make` built; builds nothing itself.
install-files:
	@for p in $(PROGRAMS); do [ -x $(BUILD)/bin/$$p ] || { echo "$(BUILD)/bin/$$p is missing; run make first" >&2; exit 1; }; done
	install -d $(DESTDIR)$(BINDIR) $(DESTDIR)$(MANDIR)/man1 $(DESTDIR)$(MANDIR)/man5
	install -m 755 $(addprefix $(BUILD)/bin/,$(PROGRAMS)) $(DESTDIR)$(BINDIR)
	install -m 644 $(addprefix docs/man/,$(MAN1)) $(DESTDIR)$(MANDIR)/man1
	install -m 644 $(addprefix docs/man/,$(MAN5)) $(DESTDIR)$(MANDIR)/man5

uninstall:
	rm -f $(addprefix $(DESTDIR)$(BINDIR)/,$(PROGRAMS))
	rm -f $(addprefix $(DESTDIR)$(MANDIR)/man1/,$(MAN1)) $(addprefix $(DESTDIR)$(MANDIR)/man5/,$(MAN5))

sanitize:
	$(MAKE) test BUILD=build-san CMAKE_FLAGS="-DQUOR_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

# ThreadSanitizer: the tests built with -fsanitize=thread (not in CI; run it
# after touching the threads of the large sort or of quor build).
tsan:
	$(MAKE) test BUILD=build-tsan CMAKE_FLAGS="-DQUOR_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo"

clean:
	rm -rf $(BUILD) build-san build-tsan build-fuzz
