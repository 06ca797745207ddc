# The two set-up commands of the README: `make run` and `make test`.
# Each installs what is missing, configures with a CMake preset and builds.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test tsan bench fuzz deps format clean

deps:
	bash scripts/install-deps

run: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target davivov
	./build/release/davivov $(ARGS)

test: deps
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	ctest --preset test -j $(JOBS)

# The net, session, audio and core (heap) tests under ThreadSanitizer.
tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	for b in build/release/bench/bench_*; do $$b; done

# Long libFuzzer runs by hand (clang): make fuzz FUZZ_TIME=600
FUZZ_TIME ?= 60
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	set -e; for f in build/fuzz/tests/fuzz_*; do \
	  n=$$(basename $$f | sed 's/^fuzz_//'); mkdir -p build/fuzz/corpus/$$n; \
	  $$f -max_total_time=$(FUZZ_TIME) -artifact_prefix=build/fuzz/ build/fuzz/corpus/$$n tests/fuzz/corpus/$$n; \
	done

format:
	find src app tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
