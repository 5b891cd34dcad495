# One command each on a fresh machine: make run, make test.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
CMAKE_FLAGS ?=
ifeq ($(CI),true)
  CMAKE_FLAGS += -DTINKER_WERROR=ON
endif

.PHONY: deps configure build run test test-asan bench fuzz fuzz-ci clean

deps:
	@./scripts/install-deps.sh

# deps is a prerequisite (not a sub-make) so that `make -j` never runs two package installs at once.
$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
ifeq ($(CI),true)
# CI re-applies its flags to a folder configured earlier without them.
.PHONY: $(BUILD)/build.ninja
endif

configure: $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ] && [ -z "$(ARGS)" ]; then \
	  echo "No display: the game runs headless and shows nothing; stop it with Ctrl+C."; \
	  echo "For a picture: make run ARGS='--offscreen --frames 60 --screenshot shot.png'"; \
	fi
	./$(BUILD)/apps/tinker $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300
ifeq ($(CI),true)
	@$(MAKE) --no-print-directory test-asan
endif

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DTINKER_SANITIZE=ON -DTINKER_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	./$(BUILD)/bench/tinker_bench --benchmark_min_time=0.2

# libFuzzer targets under the sanitizers (clang); FUZZ_SECONDS per target, several at once.
FUZZ_SECONDS ?= 300
fuzz: deps
	JOBS=$(JOBS) ./fuzz/run.sh $(FUZZ_SECONDS)

# The short run CI makes after the tests.
fuzz-ci: deps
	JOBS=$(JOBS) ./fuzz/run.sh 20

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
