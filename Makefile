# make run   installs what is missing, builds and starts the program
# make test  installs what is missing, builds and runs every test

BUILD := build

.PHONY: run test build deps screenshot clean

run: build
	$(BUILD)/ledgerwick

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure

build: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD)

deps:
	scripts/deps

screenshot:
	scripts/screenshot

clean:
	rm -rf $(BUILD)
