# The two commands of the README: `make run` and `make test`. Both install what they need.
BUILD ?= build
JOBS ?= $(shell nproc)
# One test more than there are cores: the display roads, the child programs and the tests'
# own servers wait a third of their time, and the test beside them uses it.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) + 1 )))
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release

.PHONY: deps configure build test test-c run kmt bench clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Under the users' locale, pl_PL.UTF-8, where it is installed (install-deps makes it): a
# number read or written through the C library's locale shows there as a decimal comma.
test: build
	@cd $(BUILD) && if locale -a 2>/dev/null | grep -qiE '^pl_PL\.utf-?8$$'; then export LC_ALL=pl_PL.UTF-8; fi; \
	  ctest --output-on-failure -j $(TEST_JOBS)

# Every test once more under the C library's own locale (with UTF-8 text, as the display
# tests find windows by their Polish titles).
test-c: build
	@cd $(BUILD) && LC_ALL=C.UTF-8 ctest --output-on-failure -j $(TEST_JOBS)

run: build
	@bash scripts/run-velmora.sh $(BUILD)

# An empty target (KMT) database for Trandor beside it, made from the update scripts.
kmt: build
	@$(BUILD)/apps/trandor/kmt_create $(BUILD)/apps/trandor/kmt.fdb

bench: build
	@bash scripts/run-bench.sh $(BUILD)

clean:
	rm -rf $(BUILD)
