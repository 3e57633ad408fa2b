# The two commands of the README: `make run` and `make test`. Both install what they need.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release

.PHONY: deps configure build test test-pl run kmt bench clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every test once more under the users' locale (install-deps makes it): a number read or
# written through the C library's locale shows there as a decimal comma.
test-pl: build
	@cd $(BUILD) && LC_ALL=pl_PL.UTF-8 ctest --output-on-failure -j $(JOBS)

run: build
	@bash scripts/run-velmora.sh $(BUILD)

# An empty target (KMT) database for Trandor beside it, made from the update scripts.
kmt: build
	@$(BUILD)/apps/trandor/kmt_create $(BUILD)/apps/trandor/kmt.fdb

bench: build
	@bash scripts/run-bench.sh $(BUILD)

clean:
	rm -rf $(BUILD)
